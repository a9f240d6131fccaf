#ifndef TBNCONSTANTS_H
#define TBNCONSTANTS_H

#include <iterator>

// Constant tables and product texts read throughout the program. Everything here is
// constant-initialised, so it may be read at any time, even during start-up.

// Candidate tick steps of an axis, smallest first, as exact or plain decimal texts
// (never exponent notation). Each table ends with a sentinel, a one followed by many
// zeros, far beyond any step a plane uses.
inline constexpr const char *const axisAngleSteps[] = { // radian axes
    "pi/18", "pi/12", "pi/6", "pi/4", "pi/3", "pi/2", "pi", "2pi", "4pi",
    "100000000000000000000000000000000000000000",
};
inline constexpr const char *const axisNumericSteps[] = { // 1-2-5 steps, 10^-10 to 10^10
    "0.0000000001", "0.0000000002", "0.0000000005",
    "0.000000001", "0.000000002", "0.000000005",
    "0.00000001", "0.00000002", "0.00000005",
    "0.0000001", "0.0000002", "0.0000005",
    "0.000001", "0.000002", "0.000005",
    "0.00001", "0.00002", "0.00005",
    "0.0001", "0.0002", "0.0005",
    "0.001", "0.002", "0.005",
    "0.01", "0.02", "0.05",
    "0.1", "0.2", "0.5",
    "1", "2", "5",
    "10", "20", "50",
    "100", "200", "500",
    "1000", "2000", "5000",
    "10000", "20000", "50000",
    "100000", "200000", "500000",
    "1000000", "2000000", "5000000",
    "10000000", "20000000", "50000000",
    "100000000", "200000000", "500000000",
    "1000000000", "2000000000", "5000000000",
    "10000000000",
    "10000000000000000000000000000000000000000000",
};
inline constexpr const char *const axisDegreeSteps[] = { // degree axes
    "10", "15", "30", "45", "60", "90", "180", "360", "720",
    "100000000000000000000000000000000000000000",
};
// Bounds that mark a degree axis; each is looked up as a blank, its text and a comma.
inline constexpr const char axisDegreeList[] = " 90, 135, 180, 270, 360, 450, 540, 720, 1080,";

// 10^-7 to 10^10 written out in full (entry k is 10^(k-7)), then the sentinel.
inline constexpr const char *const powersOfTen[] = {
    "0.0000001", "0.000001", "0.00001",
    "0.0001", "0.001", "0.01",
    "0.1", "1", "10",
    "100", "1000", "10000",
    "100000", "1000000", "10000000",
    "100000000", "1000000000", "10000000000",
    "100000000000000000000000000000000000000000",
};

// The names of the data columns, "A" for column 0 to "Z" for column 25.
inline constexpr const char *const columnLetters[] = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
};

constexpr int axisAngleStepCount = int(std::size(axisAngleSteps)) - 1;     // without the sentinel
constexpr int axisNumericStepCount = int(std::size(axisNumericSteps)) - 1; // without the sentinel
constexpr int axisDegreeStepCount = int(std::size(axisDegreeSteps)) - 1;   // without the sentinel
constexpr int powersOfTenCount = int(std::size(powersOfTen)) - 1;          // without the sentinel
constexpr int columnLetterCount = int(std::size(columnLetters));

// Product information.
inline constexpr const char appName[] = "Tabulon";      // about box, titles, message boxes
inline constexpr const char appShortName[] = "Tabulon"; // looked for in embedded objects' identifiers
inline constexpr const char appExtension[] = "tnd";     // document extension
inline constexpr const char appIconResource[] = ":/Tabulon3/Tabulon.png";
// Help locations; "%APP%" stands for the program folder.
inline constexpr const char helpFilePath[] = "%APP%/tbn3.chm";
inline constexpr const char manualFilePath[] = "%APP%/tn3_manl.pdf";
inline constexpr const char whatsNewFilePath[] = "%APP%/tn3_whatsnew.pdf";
inline constexpr const char quickReferenceFilePath[] = "%APP%/tn3_quick.pdf";
// The file in the temporary folder through which the office scripts hand over a path.
inline constexpr const char connectDataFileName[] = "tbn2011.dat";

// The maker's contact details and notices (about dialog, Help menu).
inline constexpr const char *const makerAddressLines[] = {
    "Wendrake Learning Software",
    "14 Orchard Row",
    "Hallowby HB3 7QT",
};
inline constexpr const char makerVoicemail[] = "Voicemail: +44 1632 960417";
inline constexpr const char makerFax[] = "Fax: +44 1632 960418";
inline constexpr const char legalNotice[] =
    "Copyright (C) Wendrake Learning Software. All rights reserved.";
inline constexpr const char newsletterUrl[] = "https://www.wendrake.example/tabulon/newsletter.php";
inline constexpr const char emailTutorialsUrl[] = "https://www.wendrake.example/tabulon/emailtutes.php";
inline constexpr const char makerSiteUrl[] = "https://www.wendrake.example/";
inline constexpr const char makerEmail[] = "support@wendrake.example";
// The makers' teacher-resource site (Resources menu).
inline constexpr const char teacherSiteUrl[] = "https://quillory.wendrake.example/";

#endif
