#ifndef KVOFFICESCRIPTS_H
#define KVOFFICESCRIPTS_H

#include <QString>

// The scripts that drive the office programs. None of them carries a path or any other
// value from outside in its text: what a script needs comes from its argument list, in
// the order given with each builder.

// Appended to every VBScript connect script: writes the variable filePath as one line
// (CR LF) to the file named by argument 0.
QString pathHandOverScript();

// Connect scripts. Argument 0: the file that receives the saved document's full path as
// one line (an empty line when the program or its document is not there).
QString wordConnectScript();
QString powerPointConnectScript();
QString pagesConnectScript();   // AppleScript
QString keynoteConnectScript(); // AppleScript

// Paste scripts, run after the picture was handed over.
// Word: argument 0 is the picture file; it replaces the selected picture, keeping its
// place, size and wrapping, or is added where nothing suitable is selected.
QString wordPasteScript();
// PowerPoint: argument 0 is the picture file, handed to the presentation's macro
// "insertKvImage" after the selection is deleted.
QString powerPointPasteScript();
// Pages and Keynote (AppleScript): the program comes to the front and pastes the
// clipboard.
QString pagesPasteScript();
QString keynotePasteScript();

// The extraction of embedded graphs: argument 0 receives the word-processor document's
// full path, argument 1 the text "Finished" as the last step; in between every embedded
// object whose program identifier contains programName is activated. Empty when
// programName cannot stand in a script (it holds a line break or NUL).
QString wordExtractScript(const QString &programName);

#endif
