#include "kvwholefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString wholeText(const char *text)
{
    return QCoreApplication::translate("KvWholeFile", text);
}

// Why a write on the file failed, for the user.
QString writeFailure(const QFileDevice &file)
{
    if (file.error() == QFileDevice::ResourceError)
        return wholeText("The disk is full.");
    if (file.error() != QFileDevice::NoError && !file.errorString().isEmpty())
        return file.errorString();
    return wholeText("The file could not be written whole.");
}

// Passes every write on to the file in full, or marks the output failed.
class CheckedOutput : public QIODevice
{
public:
    explicit CheckedOutput(QFileDevice *file)
        : file(file)
        , start(file->pos())
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    bool failed() const { return broken; }

    bool isSequential() const override { return file->isSequential(); }
    qint64 size() const override { return file->size() - start; }
    bool seek(qint64 pos) override
    {
        if (broken || !QIODevice::seek(pos) || !file->seek(start + pos))
            return fail();
        return true;
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (broken)
            return -1;
        qint64 done = 0;
        while (done < size) {
            const qint64 n = file->write(data + done, size - done);
            if (n <= 0)
                return fail();
            done += n;
        }
        return size;
    }

private:
    qint64 fail()
    {
        if (!broken)
            setErrorString(writeFailure(*file));
        broken = true;
        return -1;
    }

    QFileDevice *file;
    qint64 start;
    bool broken = false;
};

} // namespace

QString kvAsSentence(const QString &reason)
{
    QString text = reason.trimmed();
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('.')) && !text.endsWith(QLatin1Char('!'))
        && !text.endsWith(QLatin1Char('?')))
        text += QLatin1Char('.');
    return text;
}

QString kvFailedAndKept(const QString &reason)
{
    const QString kept = wholeText("Any earlier file of that name is kept as it was.");
    const QString first = kvAsSentence(reason);
    return first.isEmpty() ? kept : first + QLatin1Char(' ') + kept;
}

QString kvFailedAndNothingWritten(const QString &reason)
{
    const QString none = wholeText("Nothing was written.");
    const QString first = kvAsSentence(reason);
    return first.isEmpty() ? none : first + QLatin1Char(' ') + none;
}

QString kvFailedWrite(const QString &reason, const QString &fileName)
{
    // A file reached through a link is kept as well; a link to nothing keeps no file.
    return QFileInfo::exists(fileName) ? kvFailedAndKept(reason) : kvFailedAndNothingWritten(reason);
}

bool kvWriteFileWhole(QSaveFile &file,
                      const std::function<bool(QIODevice *device, QString *error)> &produce,
                      QString *error)
{
    // Only a file that was there before the write is kept by its failure; the message
    // never speaks of one that never was.
    const bool hadEarlier = QFileInfo::exists(file.fileName());
    auto whatFailed = [hadEarlier](const QString &reason) {
        return hadEarlier ? kvFailedAndKept(reason) : kvFailedAndNothingWritten(reason);
    };
    auto refuse = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return refuse(file.errorString());
    QString why;
    bool made = false;
    {
        CheckedOutput output(&file);
        made = produce(&output, &why);
        if (output.failed()) {
            file.cancelWriting();
            return refuse(whatFailed(output.errorString()));
        }
    }
    if (!made) {
        file.cancelWriting();
        return refuse(why);
    }
    if (!file.commit())
        return refuse(whatFailed(writeFailure(file)));
    // Closing the file failed after its bytes were taken: it replaced the earlier one, and
    // what the system holds of it is not known.
    if (file.error() != QFileDevice::NoError)
        return refuse(writeFailure(file));
    return true;
}

bool kvWriteBytesWhole(QFileDevice &file, const QByteArray &bytes, QString *error)
{
    bool written;
    {
        CheckedOutput output(&file);
        written = output.write(bytes) == bytes.size() && !output.failed();
        if (!written && error)
            *error = output.errorString();
    }
    // A flush that fails may have passed on part of the buffer: it is tried again until
    // the system takes the rest or takes nothing, which gives the reason.
    qint64 left = file.bytesToWrite();
    while (written && !file.flush()) {
        const qint64 now = file.bytesToWrite();
        if (now > 0 && now < left) {
            left = now;
            continue;
        }
        written = false;
        if (error)
            *error = writeFailure(file);
    }
    return written;
}

bool kvWriteFileInPlace(const QString &fileName, const QByteArray &bytes, QString *error)
{
    QFile file(fileName);
    // Opened without truncating: the earlier bytes are taken before anything is written.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray earlier = file.readAll();
    auto writeAll = [&file](const QByteArray &data) {
        if (!file.seek(0))
            return false;
        CheckedOutput output(&file);
        return output.write(data) == data.size() && !output.failed() && file.resize(data.size());
    };
    if (writeAll(bytes) && file.flush()) {
        file.close();
        return true;
    }
    const QString why = writeFailure(file);
    const bool restored = writeAll(earlier) && file.flush();
    file.close();
    if (error)
        *error = restored ? kvFailedAndKept(why)
                          : kvAsSentence(why) + QLatin1Char(' ')
                                + wholeText("The file could not be given back its earlier contents.");
    return false;
}
