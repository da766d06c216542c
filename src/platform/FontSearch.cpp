/*
 * Builds an ordered list of font files by mixing fontconfig's answers with fixed paths. Candidates
 * loads one configuration, puts two patterns through BestMatch and checks each answer, since a
 * match may be a substitute. When the configuration cannot be loaded, both queries are skipped and
 * only the fixed paths count. The result may be empty.
 */
#include "platform/FontSearch.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

struct ConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Config = std::unique_ptr<FcConfig, ConfigDeleter>;
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// Returns null on failure; a half-loaded configuration is released on the way out. The caller owns
// the result.
Config LoadConfig(const std::string& configFile) {
    if (configFile.empty()) return Config(FcInitLoadConfigAndFonts());
    Config config(FcConfigCreate());
    if (!config) return config;
    const auto* file = reinterpret_cast<const FcChar8*>(configFile.c_str());
    if (!FcConfigParseAndLoad(config.get(), file, FcTrue) || !FcConfigBuildFonts(config.get())) return nullptr;
    return config;
}

// Reads the first value only. The string belongs to the pattern, so it is copied out before the
// pattern is destroyed.
std::string Text(FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value) return "";
    return reinterpret_cast<const char*>(value);
}

// The file of fontconfig's best match for the pattern, with its family and format; empty on none.
struct Match {
    std::string File;
    std::string Family;
    std::string Format;
};
Match BestMatch(FcConfig* config, FcPattern* wanted) {
    // FcFontMatch needs both substitutions made first; they change the caller's pattern in place.
    FcConfigSubstitute(config, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    Pattern found(FcFontMatch(config, wanted, &result));
    if (!found || result != FcResultMatch) return {};
    return {Text(found.get(), FC_FILE), Text(found.get(), FC_FAMILY), Text(found.get(), FC_FONTFORMAT)};
}

}  // namespace

std::vector<std::string> FontSearch::UsualPlaces() {
    return {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/TTF/DejaVuSans.ttf",
        "/usr/share/fonts/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",
    };
}

std::vector<std::string> FontSearch::Candidates(const std::string& configFile,
                                                const std::vector<std::string>& fixedPlaces) {
    std::vector<std::string> files;
    // Keeps the first occurrence, so a file found twice holds its earlier, better rank. Paths are
    // compared as text. The error code keeps a failed lookup from throwing.
    auto add = [&files](const std::string& file) {
        std::error_code error;
        if (!file.empty() && std::filesystem::is_regular_file(file, error) &&
            std::find(files.begin(), files.end(), file) == files.end())
            files.push_back(file);
    };
    Config config = LoadConfig(configFile);
    if (config) {
        // fontconfig answers every request with some font; only DejaVu Sans itself counts here.
        Pattern dejavu(FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:style=Book")));
        if (dejavu) {
            Match match = BestMatch(config.get(), dejavu.get());
            // If the answer's family is "Noto Sans", for example, nothing is added here.
            if (match.Family == "DejaVu Sans") add(match.File);
        }
    }
    for (const auto& place : fixedPlaces) add(place);
    if (config) {
        // The font loader reads TrueType and OpenType outlines only.
        Pattern russian(FcNameParse(reinterpret_cast<const FcChar8*>(":lang=ru:scalable=true")));
        if (russian) {
            Match match = BestMatch(config.get(), russian.get());
            // "CFF" is the format reported for OpenType fonts with PostScript outlines; a "Type 1"
            // match is dropped.
            if (match.Format == "TrueType" || match.Format == "CFF") add(match.File);
        }
    }
    return files;
}
