// The pictures of the intro: the title pictures of the three editions, and the demo pictures
// that follow the title (file names under the front end's folder).
#pragma once

namespace altavex {

// store(0): the British edition, also shown in France; store(1): the German edition; store(2):
// the American edition.
inline constexpr const char* kTitlePictures[3] = {"res\\title_uk.jpg", "res\\title_de.jpg", "res\\title_us.jpg"};

inline constexpr const char* kDemoBritish = "\\res\\demobri.jpg";
inline constexpr const char* kDemoAmerican = "\\res\\demoam.jpg";
inline constexpr const char* kDemoFrench1 = "\\res\\demofre1.jpg";
inline constexpr const char* kDemoFrench2 = "\\res\\demofre2.jpg";
inline constexpr const char* kDemoGerman = "\\res\\demoger.jpg";

}  // namespace altavex
