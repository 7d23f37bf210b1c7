// The links that open a shared level: "pd3dlevel://host[:port]/path/name.pdlevel".
// Links come from outside the game (a web page, a mail, another program), so
// nothing but this form is taken: the scheme exactly, a plain host with no
// user name or password, and a last path segment that is a plain level file
// name, which becomes the name of the stored file.
#pragma once

#include <optional>
#include <string>

class LevelLink final {
public:
    static constexpr const char* kScheme = "pd3dlevel";
    // What the scheme stands for on the network.
    static constexpr const char* kTransportScheme = "http";
    static constexpr const char* kExtension = ".pdlevel";
    // Longer links are not ours; file systems take names up to 255 bytes.
    static constexpr std::size_t kMaxLinkLength = 2048;
    static constexpr std::size_t kMaxFileNameLength = 255;

    LevelLink() = delete;

    // A link of the form above (the extension is case-sensitive).
    static bool isLevelLink(const std::string& url);
    // A link meant as a level link (the scheme in any case, or a path ending
    // in ".pdlevel" in any case) whether or not it is one: what the player is
    // told is refused instead of what goes to other handlers.
    static bool claimsToBeLevelLink(const std::string& url);
    // The link's text with every "pd3dlevel" replaced by "http".
    static std::string downloadAddress(const std::string& url);
    // The percent-decoded last path segment of `url` when it is a plain level
    // file name: [A-Za-z0-9._-] only, ending in ".pdlevel", not starting with ".".
    static std::optional<std::string> fileName(const std::string& url);
    // True for a name as fileName gives.
    static bool isPlainLevelFileName(const std::string& name);
};
