#ifndef KVWHOLEFILE_H
#define KVWHOLEFILE_H

#include <QString>

#include <functional>

class QByteArray;
class QFileDevice;
class QIODevice;
class QSaveFile;

// Writes a file whole or not at all. produce writes the file's bytes to the device it is
// given (which it may seek, as the TIFF writer does) and returns false, with its reason,
// when it cannot make them. The save file is opened here without a buffer of its own, so
// that no bytes are left for a last flush at commit, whose failure QSaveFile does not
// report; every write on the device is checked, a write the system takes only in part is
// continued with the rest, and the first one that fails ends the file: it is discarded,
// and whatever file was there stays as it was. The writers produce hands the device to
// (QTextStream, Qt's image handlers) do not all check what a write returns, so produce's
// own success alone proves nothing. Returns false with the reason in error, in words for
// the user: "The disk is full." when the system says so, followed by what became of the
// name (kvFailedWrite).
bool kvWriteFileWhole(QSaveFile &file,
                      const std::function<bool(QIODevice *device, QString *error)> &produce,
                      QString *error);

// A reason as a sentence of its own: the system's texts ("File too large") end without a
// full stop, so one is added where the text ends in no stop of its own.
QString kvAsSentence(const QString &reason);

// The reason a file was not written and what that means for the earlier file, as two
// sentences: "<reason>. Any earlier file of that name is kept as it was."
QString kvFailedAndKept(const QString &reason);
// The same for a file that had no earlier file to keep: "<reason>. Nothing was written."
QString kvFailedAndNothingWritten(const QString &reason);
// One of the two, as the file named fileName is there (not only a link) or not now.
QString kvFailedWrite(const QString &reason, const QString &fileName);

// Writes bytes over the regular file at fileName, in place: for a file that may be written
// in a folder that allows no new file, where the save file of kvWriteFileWhole cannot be
// made. The earlier bytes are read first and written back when the new ones cannot be
// written whole, so that the file is not left cut short where that can be helped. False,
// with the system's reason in error, when the file cannot be opened or written.
bool kvWriteFileInPlace(const QString &fileName, const QByteArray &bytes, QString *error);

// Writes bytes whole to a file another writer opened and will close or discard (as the save
// file Qt's settings writer hands its format's writer), and flushes it: true only when
// every byte reached the system, so that the caller may let the file replace an earlier
// one. The file's own buffer is emptied here, checked, rather than at its closing, whose
// failure QSaveFile does not report. Returns false with the reason in error, in words for
// the user ("The disk is full." when the system says so).
bool kvWriteBytesWhole(QFileDevice &file, const QByteArray &bytes, QString *error);

#endif
