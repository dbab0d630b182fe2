#pragma once
// The receipt settings file printer.ini in the program folder: seven one-key
// sections, written in a fixed order, values kept as typed except that a line
// break becomes a blank (each key stays on its line); the file's other lines
// stay byte for byte. Every key reads as ""
// when missing, so a missing file means: no receipt by default, no titles, and no
// printing mode (nothing prints).
#include <QString>

struct ReceiptSettings {
    QString printByDefault;  // [qydyj] qydyj_YN: "Y" ticks "打印小票"
    QString mode;            // [dyfs] dyfs: "0" receipt printer, "1" ordinary printer
    QString title1;          // [bt1] bt1_name
    QString title2;          // [bt2] bt2_name
    QString footer1;         // [jz1] jz1_name
    QString footer2;         // [jz2] jz2_name
    QString copies;          // [sl] sl: whole number as text

    // Only an exact "Y" ticks the checkout's "打印小票".
    bool ticksPrint() const { return printByDefault == QLatin1String("Y"); }
    // The copies as a whole number; ok false when sl is missing or not whole.
    int copiesValue(bool* ok = nullptr) const;

    // Reads <programDir>printer.ini (programDir with a trailing '/'; AppDir when empty).
    static ReceiptSettings Load(const QString& programDir = {});
    // Writes the seven keys in their order, replacing values in place; false when the
    // file cannot be written.
    bool save(const QString& programDir = {}) const;
    // Writes only the keys whose value differs from shown (what the settings page
    // showed when it loaded), on the file as it is now: another copy of the program
    // in the same folder may have saved other keys meanwhile, and those stay. A key
    // the file lacks, and a printing mode or copies from which nothing would print,
    // are written too, so a saved page always leaves a file that prints. False
    // when the file cannot be written.
    bool saveChanges(const ReceiptSettings& shown, const QString& programDir = {}) const;
};

// Path of printer.ini for a program folder (AppDir when empty).
QString ReceiptSettingsPath(const QString& programDir = {});
