#ifndef TBNCONTAINER_H
#define TBNCONTAINER_H

#include "kvoleframework.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

// A container for tests: it starts the embedding server with "-Embedding" and talks to it
// over its pipes in the server's frames.
struct TbnContainer
{
    struct Frame
    {
        quint8 code = 0;
        qint32 id = -1;
        bool ok = false;
        QString message;
        QSize size;
        QByteArray picture;
        QMap<QString, QByteArray> streams;
        // Every field of the frame's kind was read, the stream reported no error and
        // nothing was left over.
        bool whole = false;
    };

    QProcess server;
    QByteArray pending;

    bool start(const QString &program, const QProcessEnvironment &env)
    {
        server.setProcessEnvironment(env);
        server.setProcessChannelMode(QProcess::SeparateChannels);
        server.start(program, {"-Embedding"});
        return server.waitForStarted(20000);
    }

    // A request's payload: its code, the object id, then what add writes.
    static QByteArray payload(KvOleRequest code, qint32 id, const std::function<void(QDataStream &)> &add = nullptr)
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_15);
        out << quint8(code) << id;
        if (add)
            add(out);
        return bytes;
    }

    void send(KvOleRequest code, qint32 id, const std::function<void(QDataStream &)> &add = nullptr)
    {
        server.write(KvOleContainerLink::frame(payload(code, id, add)));
        server.waitForBytesWritten(10000);
    }

    // The next frame from the server, or a frame with code 0 when none came in time.
    Frame next(int timeout = 30000)
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            if (pending.size() >= 4) {
                QDataStream head(pending.left(4));
                quint32 length = 0;
                head >> length;
                if (quint32(pending.size()) - 4 >= length) {
                    const QByteArray payload = pending.mid(4, int(length));
                    pending.remove(0, int(length) + 4);
                    return parse(payload);
                }
            }
            if (clock.elapsed() > timeout)
                return Frame();
            if (server.bytesAvailable() == 0 && !server.waitForReadyRead(200)
                && server.state() != QProcess::Running && server.bytesAvailable() == 0)
                return Frame();
            pending.append(server.readAllStandardOutput());
        }
    }

    static Frame parse(const QByteArray &payload)
    {
        Frame f;
        QDataStream in(payload);
        in.setVersion(QDataStream::Qt_5_15);
        in >> f.code >> f.id >> f.ok >> f.message;
        switch (KvOleReply(f.code)) {
        case KvOleReply::Extent: in >> f.size; break;
        case KvOleReply::Picture: in >> f.size >> f.picture; break;
        case KvOleReply::Saved: in >> f.streams; break;
        default: break;
        }
        f.whole = in.status() == QDataStream::Ok && in.atEnd();
        return f;
    }

    // Closes the server's input and waits for it to end.
    bool finish(int timeout = 30000)
    {
        server.closeWriteChannel();
        if (!server.waitForFinished(timeout)) {
            server.kill();
            server.waitForFinished(5000);
            return false;
        }
        return server.exitStatus() == QProcess::NormalExit && server.exitCode() == 0;
    }
};

#endif
