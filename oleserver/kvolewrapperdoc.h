#ifndef KVOLEWRAPPERDOC_H
#define KVOLEWRAPPERDOC_H

#include "kvoleframework.h"

#include <QImage>

// Names of the exchange with the main program.
namespace KvOleExchange {
// The base name of the exchange document (".temp") and picture (".bmp").
inline constexpr const char exchangeBaseName[] = "TbnTemp";
inline constexpr const char statusFileName[] = "tndolestatus.txt";
inline constexpr const char documentExtension[] = "tnd";
// The base names of the extraction ini files (".ini" is added).
inline constexpr const char extractIniBaseName[] = "tndExtract";
inline constexpr const char extractFinishedBaseName[] = "tndExtractFinished";
// What the title of the main program's editor window contains.
inline constexpr const char editWindowTitle[] = "Tabulon 3 - Inserted Object";
inline constexpr const char editVerb[] = "OLEEDIT";
} // namespace KvOleExchange

// The exchange name without extension: in extraction mode the numbered extraction file
// of the extraction prefix and counter (a full path; empty when the prefix is not an
// acceptable target), else the exchange base name, in the exchange folder when withFolder.
QString makeExchangeName(bool withFolder);

// True for an acceptable extraction target: an absolute path of an existing regular file
// without control characters.
bool isExtractionTarget(const QByteArray &prefix);

// The document of one embedded graph. Its native data is the main program's document
// file, byte for byte, kept in memory; it is handed to the main program through the
// exchange document when the graph is edited.
class KvOleWrapperDoc : public KvOleServerDocument
{
    Q_OBJECT

public:
    KvOleWrapperDoc();
    ~KvOleWrapperDoc() override;

    bool OnNewDocument() override;
    bool OnNewEmbedding(KvOleStorage *storage) override;
    bool OnOpenEmbedding(KvOleStorage *storage) override;
    bool OnSaveEmbedding(KvOleStorage *storage) override;
    void Serialize(KvOleArchive &archive) override;
    KvOleServerItem *OnGetEmbeddedItem() override;
    void OnShowDocument(bool show) override;
    void OnUpdateDocument() override;
    void OnClose(int option) override;

    // The object's native data.
    QByteArray nativeData;
    // The picture of the last edit and its resolution in dots per inch.
    QImage picture;
    int pictureDpiX = 96;
    int pictureDpiY = 96;

private:
    // Removes the exchange document and, when that was there, the exchange picture.
    void clearStaleExchangeFiles();
};

#endif
