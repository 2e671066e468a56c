#pragma once
// The support mail as a "mailto" URL: subject and body in the chosen language, with the device lines
// that help support, each part percent-encoded as URI data.
#include <string>

struct SupportMailFacts {
    std::string address;    // a "mailto:" URL
    std::string appTitle;   // the game title
    std::string appTitleCH; // the Chinese game title
    std::string deviceModel;
    std::string operatingSystem;
    std::string version;
    std::string systemLanguage;
};

/// Every byte but the unreserved ones (letters, digits, "-", ".", "_", "~") as %XX with capital hex.
std::string EscapeUriData(const std::string& text);
std::string SupportMailSubject(const SupportMailFacts& facts, bool chinese);
std::string SupportMailBody(const SupportMailFacts& facts, bool chinese);
/// address + "?subject=" + escaped subject + "&body=" + escaped body.
std::string SupportMailUrl(const SupportMailFacts& facts, bool chinese);
