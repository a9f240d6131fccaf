#ifndef KVREGULARFILE_H
#define KVREGULARFILE_H

class QFile;

// Opens the file (named by file.fileName()) for reading when it is a regular file, reached
// through a link only when followLink is set. A pipe, a device or a folder is refused
// without waiting in the open, also when it takes the file's place between the look and
// the open. False, the file left closed, for anything that is not opened.
bool openRegularFile(QFile &file, bool followLink = true);

#endif
