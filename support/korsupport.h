/* The game support library: what the front end and the game share. A plain C interface:
 * 32-bit integers, zero-terminated single-byte (Windows-1252) texts in buffers of the sizes
 * given here, and records as byte buffers in their fixed layouts (support/records/). A null
 * pointer where a buffer is expected gives a failure result, never a crash. */
#ifndef ALTAVEX_KORSUPPORT_H
#define ALTAVEX_KORSUPPORT_H

#include <stdint.h>

#define KORSUPPORT_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* Start-up notice from the front end; returns 1. */
KORSUPPORT_API int32_t FrontendStarted(int32_t flag);

/* Stops in the debugger when one is attached; does nothing otherwise. */
KORSUPPORT_API void KorDll_DebugBreak(void);

/* Fills a buffer of 255 with this build's version text; 1 on success. */
KORSUPPORT_API int32_t GetKorvaneVersion(char* buffer);

/* Fills five buffers of 256: front-end folder, second folder, data folder, fourth folder, and
 * an empty fifth. Non-zero on success; 0 when the installation is incomplete, and the buffers
 * are then empty. */
KORSUPPORT_API int32_t GetKorvanePaths(char* p1, char* p2, char* p3, char* p4, char* p5);

/* 0 or 1 English, 2 French, 3 German; other values mean the installation does not say. The
 * argument is not used and may be null. */
KORSUPPORT_API int32_t GetKorvaneLanguage(int32_t* unused);

/* Opens the language resource file: the folder followed directly by the file name, without
 * extension ("korvane", "res\\korvane"), taken from the front-end folder unless absolute.
 * Non-zero on success. */
KORSUPPORT_API int32_t MLT_OpenResources(const char* name);
KORSUPPORT_API int32_t MLT_CloseResources(void);

/* Fills a buffer of 1024 with text `number` in `language` (English when that language lacks
 * it), at most 1023 bytes and a zero; stores the byte count in *length when length is not
 * null. Non-zero when the text was found. */
KORSUPPORT_API int32_t MLT_GetString(int32_t number, int32_t language, char* buffer, int32_t* length);

/* Fills the 1004-byte MissionInfo record, whose size field the caller presets to 1004, from the
 * mission file at `path` (written the Windows way, relative ones from the working directory; the
 * format is in support/README.md). 0 on success; otherwise the record is left as it was and the
 * result says why (support/core/mission_file.h): null argument 1, wrong preset size 2, file
 * missing or unreadable 3, not a valid mission file 4. */
KORSUPPORT_API int32_t GetMSNFileInfo(const char* path, unsigned char* record);

/* Puts the window (an SDL_Window*) into desktop full screen, where the front end's canvas is
 * scaled to the screen; width, height and bits per pixel are not needed for that. Returns a
 * token for RestoreRes, 0 on failure. */
KORSUPPORT_API int32_t ChangeRes(void* window, int32_t width, int32_t height, int32_t bitsPerPixel);
/* Takes the window of that token out of full screen; non-zero on success. */
KORSUPPORT_API int32_t RestoreRes(int32_t saved);

/* Fills a buffer of 128 with the name of the game's 3D device and returns its number; -1 when
 * the buffer is null. */
KORSUPPORT_API int32_t FEGetKorvane3DDevice(char* buffer);
/* Fills a 296-byte DisplayDevice record; above 0 when that device exists. */
KORSUPPORT_API int32_t GetD3DDeviceInfo(int32_t device, unsigned char* record);

/* The volume of this program's sound output, 0 to 99. */
KORSUPPORT_API int32_t GetWaveOutVolume(int32_t* volume);
/* Volumes outside 0 to 99 are taken as the nearest end; returns 1. */
KORSUPPORT_API int32_t SetWaveOutVolume(int32_t volume);

/* The hand-over between the front end and the game. Every result is 0 on success and otherwise
 * a code that says why (support/core/launch_files.h): null record 1, wrong preset size 2, record
 * file missing 3, of the wrong length 4, with a wrong CRC 5, without its own size 6, not written
 * 7, no program in the game command 8, game not started 9.
 *
 * StartGame: writes the 5544-byte GameLaunchRecord atomically to the file named by
 * ALTAVEX_LAUNCH_RECORD (else altavex-launch.rec in XDG_RUNTIME_DIR or the temp folder) and
 * starts the record's game command (program up to the first blank, then blank-separated
 * arguments; no shell) in the record's game directory, relative ones taken from the working
 * directory, with ALTAVEX_LAUNCH_RECORD naming the file. Returns once the game runs; `flags` is
 * not used. */
KORSUPPORT_API int32_t StartGame(int32_t flags, const unsigned char* record);

/* The front end's side of the return: fills the 1668-byte FrontEndReturnRecord, whose size field
 * the caller presets to 1668, from the file named by ALTAVEX_RETURN_RECORD (else
 * altavex-return.rec in the runtime folder): the record followed by its CRC-32 (zlib), 4 bytes
 * little-endian. The record is filled only on success, and the file is then removed. */
KORSUPPORT_API int32_t GetFrontEndParams(unsigned char* record);

/* The game's side: fills the 5544-byte launch record from the launch file, which is then
 * removed, and writes the return record (its size field 1668) for the front end. */
KORSUPPORT_API int32_t GetGameParams(unsigned char* record);
KORSUPPORT_API int32_t SetFrontEndParams(const unsigned char* record);

/* The MIDI ports: the names of the output ports (the music devices) into `outputNames`, and of
 * the input ports into `secondTable`, each a table of 17 fields of 40 bytes holding a name cut to
 * 39 bytes and a zero (unused fields are zeros). *count receives the number of output ports
 * listed. The ports are the ALSA sequencer's, or those of [midi] in support.ini; without a
 * sequencer the lists are empty. 1 on success, 0 for a null argument. */
KORSUPPORT_API int32_t MidiGetDevices(char* outputNames, char* secondTable, int32_t* count);

/* Waits for the next input the player makes in `window` (an SDL_Window*): a key, a mouse button,
 * a joystick button, hat or axis movement, a game controller button or axis. *input receives the
 * input packed as support/core/control_codes.h describes (kind, device, code), *extra how it was
 * made (key modifiers, axis position, hat position). A request to close the window ends the wait
 * as the Escape key does and stays queued for the program. 0 on failure. */
KORSUPPORT_API int32_t GetControl(void* window, int32_t* input, int32_t* extra);

/* The same capture inside the caller's own event loop, for a program that goes on drawing and
 * running its timers while the player chooses. BeginControlCapture opens the joysticks and game
 * controllers for a capture in `window` (an SDL_Window*); 0 on failure. The caller then shows
 * TakeControlEvent each SDL_Event it takes from SDL's queue, until the result has
 * KORSUPPORT_CAPTURED: *input and *extra then hold the input, as GetControl gives them. A result
 * with KORSUPPORT_FOR_PROGRAM is an event for the caller to handle (window events, quit requests,
 * its own events); a request to close has both, as the Escape key, and is best handled once the
 * capture is over. Any other event the capture used or dropped. EndControlCapture closes the
 * devices and releases SDL's joystick subsystems again, when the capture is over or abandoned. */
#define KORSUPPORT_CAPTURED 1
#define KORSUPPORT_FOR_PROGRAM 2
KORSUPPORT_API int32_t BeginControlCapture(void* window);
KORSUPPORT_API int32_t TakeControlEvent(const void* event, int32_t* input, int32_t* extra);
KORSUPPORT_API void EndControlCapture(void);

/* Writes the name of a captured input into a buffer of 255 ("A", "F1", "SPACE", "ESC", "DEL",
 * "MOUSE LEFT", "JOY1 BUTTON 3", "JOY1 AXIS X", "JOY1 HAT UP", "PAD1 BUTTON A"); names never hold
 * a comma. An input that is none gives an empty name and 0; otherwise 1. */
KORSUPPORT_API int32_t GetControlName(int32_t input, char* name);

/* Network sessions over ENet (support/README.md, "Network sessions"). Records are byte buffers:
 * ProviderInfo 144, SessionInfo 172, PlayerInfo 40, NetGameInfo 3236 bytes
 * (support/records/network_records.h). Messages are 1 to 263 bytes, reliable and ordered.
 *
 * DPGetProviderList: fills provider `index` (0 the local network; then "Internet", the internet
 * game list, when support.ini names a directory broker; then the favourite servers of
 * support.ini); non-zero while there is one. A provider's 16-byte identifier stays the same
 * wherever it stands in the list. DPInitialise opens the provider of that identifier; callable
 * again after DPTerm. */
KORSUPPORT_API int32_t DPGetProviderList(int32_t index, unsigned char* providerInfo);
KORSUPPORT_API int32_t DPInitialise(const unsigned char* providerId, int32_t flags);
/* Fills up to 33 SessionInfo records and returns their number (0 when none answered). */
KORSUPPORT_API int32_t GetSessionListEx(unsigned char* sessionList, int32_t flags);
/* Hosts a session; writes the mission name into the NetGameInfo's mission field. */
KORSUPPORT_API int32_t CreateSession(const char* mission, const char* name, unsigned char* netGameInfo);
/* Joins the session of a record from GetSessionListEx; `sessionName` is its 64 name bytes.
 * Non-zero on success. */
KORSUPPORT_API int32_t JoinSession(const unsigned char* sessionInfo, const unsigned char* sessionName);
/* Creates this player in the current session; its identifier goes to offset 2704 of the
 * NetGameInfo (0 on failure). Non-zero on success; 0 with KORSUPPORT_PROBLEM_REFUSED when the host
 * banned this player.
 *
 * Seats: the host gives every member's player a random seat token with its identifier, which
 * the member's library keeps in memory and in a file of its own (0600, in
 * $XDG_RUNTIME_DIR/altavex/seats, else in altavex-<user id>/seats of the temp folder, folders
 * 0700). A member that creates its player again in the same session, in this program or in one
 * started after it crashed, presents that token and gets its old identifier back: when its
 * old connection is gone at most SeatHoldSeconds ago (support.ini [network], default 60), or is
 * still there (that one is then dropped). Otherwise, or with a token that matches nothing, it
 * gets a new identifier and a new token. A member that leaves with DPClose gives its seat up. */
KORSUPPORT_API int32_t CreatePlayer(const char* name, unsigned char* netGameInfo);
/* Fills up to 128 PlayerInfo records, this player included, and returns their number. */
KORSUPPORT_API int32_t GetPlayerList(unsigned char* playerList);
/* Index 1 with a non-zero value closes the hosted session to new players (no longer offered,
 * joins refused); other indices are kept with the session. 0 when not hosting. */
KORSUPPORT_API int32_t SetSessionLong(int32_t index, int32_t value);
/* Sends a message of 1 to 263 bytes to every other player of the session; 0 when it cannot. */
KORSUPPORT_API int32_t DPSend(const unsigned char* message, int32_t count);
/* Takes one waiting message: 0 with the buffer filled, *size its length and *sender the
 * identifier of the player it came from as the host saw it; non-zero when none waits. *size
 * holds the buffer's capacity on entry. Besides the players' messages, the library delivers
 * messages of its own, from the host's identifier (kinds 17 to 19 are the library's alone; the
 * lobby's own are 1 to 16):
 *   (0, 3)  the lobby's CLOSE to a member whose host closed the session or removed it;
 *   (0, 17) LOST to a member whose connection to the host timed out: joining the session again
 *           within the host's hold time gives it back its seat and identifier;
 *   (0, 18) REFUSED to the host when it turned a banned player away, followed by the player's
 *           name (no terminator), or its address "a.b.c.d" when no name was given;
 *   (0, 19) PLAYER LOST to the host when a member's connection timed out (not when it left),
 *           followed by its identifier (4 bytes, little-endian): its seat is kept for it. */
KORSUPPORT_API int32_t DPReceive(int32_t* sender, unsigned char* buffer, int32_t* size);
/* The identifier of the current session's host player; 0 outside a session. */
KORSUPPORT_API int32_t DPGetSessionHost(void);
/* Host only: removes the member with that identifier from the session (or, when its connection
 * is gone already, keeps it out) and refuses its address (IP, whatever the port) and its seat
 * token until the session closes: a later join from there ends with CreatePlayer failing,
 * KORSUPPORT_PROBLEM_REFUSED for the member, and REFUSED (0, 18) for the host. 1 when it was a
 * member of the hosted session, else 0. */
KORSUPPORT_API int32_t DPBanPlayer(int32_t id);
/* Host only, before DPClose: waits at most waitMs (0 to 60000) until every member connected now
 * has acknowledged everything sent to it, so that a START sent just before the session closes
 * reaches a member whose answers come late. Returns how many members did not (silent until then,
 * or gone meanwhile) and writes the first `capacity` of their identifiers to `missed`; 0 at once
 * when not hosting. */
KORSUPPORT_API int32_t DPAwaitDelivery(int32_t waitMs, int32_t* missed, int32_t capacity);
/* Leaves the session (closing it when hosted); harmless without one. */
KORSUPPORT_API int32_t DPClose(void);
/* Leaves the session and closes the provider. */
KORSUPPORT_API int32_t DPTerm(void);
/* Gives up a JoinSession that waits for its host on another thread: that call returns 0 within a
 * moment. Returns 1 at once; a call while no join waits changes nothing. Safe from any thread. */
KORSUPPORT_API int32_t DPCancelWait(void);
/* Keeps a server address typed by the player as the first favourite of support.ini (most recent
 * first, at most 7, each server once; the file is replaced whole, crash-safe). The forms are
 * "name", "name:port", "a.b.c.d" and "a.b.c.d:port", the port being the server's discovery
 * port; at most 259 characters. IPv6 is refused. 1 when kept, and the favourite is then provider 1
 * of DPGetProviderList; 0 when refused or not written, with the reason for
 * DPGetLastListProblem (KORSUPPORT_PROBLEM_BAD_ADDRESS or KORSUPPORT_PROBLEM_NOT_WRITTEN). */
KORSUPPORT_API int32_t DPAddFavourite(const char* address);
/* Why the last GetSessionListEx found nothing, why the last DPAddFavourite failed, or that the
 * last join was refused to a banned player: one of the KORSUPPORT_PROBLEM_* values, and a text in
 * English (for a log; at most size - 1 bytes and a zero). NONE after a listing that found
 * sessions. */
#define KORSUPPORT_PROBLEM_NONE 0
#define KORSUPPORT_PROBLEM_NO_ANSWER 1    /* nothing answered: the server is down or unreachable */
#define KORSUPPORT_PROBLEM_NOT_RESOLVED 2 /* the favourite's name could not be looked up */
#define KORSUPPORT_PROBLEM_BAD_ADDRESS 3  /* the address is not a valid server address */
#define KORSUPPORT_PROBLEM_NOT_WRITTEN 4  /* support.ini could not be written */
#define KORSUPPORT_PROBLEM_FAILED 5       /* the query could not be sent */
#define KORSUPPORT_PROBLEM_NO_DIRECTORY 6 /* the internet game list's broker could not be asked
                                           * (not reached, login refused, list not handed over) */
#define KORSUPPORT_PROBLEM_REFUSED 7      /* the host refused this player: banned from the session */
KORSUPPORT_API int32_t DPGetLastListProblem(char* text, int32_t size);
/* While this machine hosts a session and the home router forwards its ports: 1 and
 * "a.b.c.d:port" (the router's outside address and discovery port, what a player outside types);
 * else 0 and an empty text. */
KORSUPPORT_API int32_t DPGetPublicAddress(char* address, int32_t size);
/* While this machine hosts a session, what the player should know about the home router:
 * 0 nothing, 1 it is behind another router (its outside address is not public, so none is given
 * out), 2 it stopped forwarding the ports (renewals were refused until the lease ran out). */
#define KORSUPPORT_ROUTER_FINE 0
#define KORSUPPORT_ROUTER_BEHIND_ANOTHER 1
#define KORSUPPORT_ROUTER_FORWARDING_LOST 2
KORSUPPORT_API int32_t DPGetRouterNotice(void);
/* A 32-bit value as 4 bytes, little-endian, and back. */
KORSUPPORT_API void LongToBytes(unsigned char* bytes, int32_t value);
KORSUPPORT_API int32_t BytesToLong(const unsigned char* bytes);

#ifdef __cplusplus
}
#endif

#endif
