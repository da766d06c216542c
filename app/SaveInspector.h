#pragma once

#include <string>

// The save inspector of the command line: a save or export file to its XML text and back, so
// that a maintainer can read and mend one with any text editor.
class SaveInspector {
public:
    static constexpr int EXIT_REFUSED = 2;      // the input is no save / no document of a save
    static constexpr int EXIT_NOT_WRITTEN = 1;  // the output cannot be written

    // --save-to-xml: decrypts the file and, when it is a saved game (root MainControllerSave) or
    // an exported hero (MapHeroesSave), writes its XML text to outPath unchanged. Returns the
    // exit code; what went wrong is in message (empty on success).
    static int SaveToXml(const std::string& savePath, const std::string& outPath, std::string& message);
    // --xml-to-save: when the text reads as XML with one of those roots, writes it encrypted.
    static int XmlToSave(const std::string& xmlPath, const std::string& savePath, std::string& message);
};
