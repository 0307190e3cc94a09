; Channel duel: the game database of the multiplayer mission missions\\channel_duel.msn
; The fighters that met over the Channel.
AIRCRAFTLIST
0
1
2
3
4
5
6
7
END
ENGLISHWELCOME
"Welcome to the Channel duel."
"The host sets the options. Options in grey stay fixed once the game is locked."
END
FRENCHWELCOME
"Bienvenue au duel de la Manche."
"L'hôte règle les options. Celles en gris restent fixes une fois la partie verrouillée."
END
GERMANWELCOME
"Willkommen zum Duell über dem Kanal."
"Der Gastgeber stellt die Optionen ein. Graue bleiben fest, sobald die Partie gesperrt ist."
END
; The sides: a set of nations. A player of a nation outside the set is moved to one inside it.
CUSTOM,TEAMS,"Sides",FLAGCOMBO
CYCLE
UKGE USGE UKUSGE UKUS GEIT UKUSGEIT
DEFAULT,0
FREEZE
END
CUSTOM,PLAYERS,"Players",INT
CYCLE
2 4 6 8
DEFAULT,0
FREEZE
END
CUSTOM,TIME,"Time of day",INT
CYCLE
DAWN NOON DUSK NIGHT
DEFAULT,1
END
CUSTOM,WEATHER,"Weather",INT
CYCLE
CLEAR HAZE SCATTERED OVERCAST STORM
DEFAULT,0
END
CUSTOM,CLOUDBASE,"Cloud base (m)",INT
CYCLE
500 1000 2000 4000
DEFAULT,2
END
CUSTOM,STARTALT,"Start altitude",INT
CYCLE
LOW MEDIUM HIGH
DEFAULT,1
FREEZE
END
CUSTOM,FUEL,"Fuel",INT
CYCLE
25% 50% 75% 100%
DEFAULT,3
END
CUSTOM,AMMO,"Unlimited ammunition",BOOL
CYCLE
OFF ON
DEFAULT,0
END
CUSTOM,REALISM,"Flight model",INT
CYCLE
EASY NORMAL FULL
DEFAULT,1
FREEZE
END
CUSTOM,COLLISIONS,"Collisions",BOOL
CYCLE
ON OFF
DEFAULT,0
END
CUSTOM,LABELS,"Aircraft labels",BOOL
CYCLE
OFF ON
DEFAULT,0
END
CUSTOM,TIMELIMIT,"Time limit (minutes)",INT
CYCLE
10 20 30 60
DEFAULT,1
END
CUSTOM,SCORELIMIT,"Victories to win",INT
CYCLE
5 10 20
DEFAULT,1
END
RESERVED,RESPAWN,"Return after being shot down",BOOL
CYCLE
ON OFF
DEFAULT,0
END
\XCUSTOM,TEAMS,"Sides",FLAGCOMBO
CYCLE
UK,GE
END
\X