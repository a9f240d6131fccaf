#ifndef TBNOPTIONSDRAWPAGE_H
#define TBNOPTIONSDRAWPAGE_H

// The page that fuzz_optionsdraw shows with the options of each input, shared with the
// test that replays the inputs it found faulty. Needs a QApplication.
#include <QByteArray>
#include <QDataStream>
#include <QImage>
#include <QPainter>
#include <QString>

#include "tabulondata3.h"
#include "tabulonwidget.h"
#include "tbndatatable.h"
#include "tbnstattable.h"

namespace TbnFuzz {

// The head every options block starts with; an input is what follows it.
inline QByteArray optionsBlockHead()
{
    QByteArray head;
    QDataStream out(&head, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_6);
    out << QStringLiteral("Tbn3") << QStringLiteral("KvOptionTabulon3");
    return head;
}

// A page that holds data, with its data and statistics tables. Made once; every input
// is shown on it afresh.
class OptionsDrawPage
{
public:
    OptionsDrawPage()
        : page(true, true, 1.0)
    {
        page.resize(400, 300);
        fillData(*page.document());
        pristine = page.document()->options;
        dataTable.setGraphic(&page);
        statTable.setGraphic(&page);
    }

    // The input as the options block of the page, and the page then shown the way the
    // main window shows it: painted at two zooms, drawn as a film-strip thumbnail, its
    // data table and statistics table updated. Only a block read whole is shown, as a
    // document is shown only when read whole; false when the block was refused.
    bool show(const QByteArray &input)
    {
        const QByteArray bytes = optionsBlockHead() + input;
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_4_6);

        TabulonData3 &doc = *page.document();
        doc.options = pristine;
        doc.options.readStream(in);
        if (in.status() != QDataStream::Ok)
            return false;
        doc.fixColumnTypes();

        // The panes after the page was bound: both tables update, the page repaints.
        statTable.setGraphic(nullptr);
        statTable.setGraphic(&page);
        statTable.update();
        dataTable.requestRecalculation();
        dataTable.update();
        page.updateAll();
        for (double zoom : { 1.0, 2.5 }) {
            page.setZoom(zoom);
            QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            static_cast<QWidget &>(page).render(&image);
        }
        QImage strip(120, 90, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&strip);
        page.paintThumbnail(&painter, Qt::white, 0, 0, 120, 90);
        return true;
    }

    TabulonWidget page;
    KvOptionTabulon3 pristine; // the page's options before any input
    TbnDataTable dataTable;
    TbnStatTable statTable;

private:
    // Twelve rows in columns A to E: A and B numbers, C small counts, D text labels, E
    // large negative numbers.
    static void fillData(TabulonData3 &doc)
    {
        const double a[] = { 3, 5, 5, 6, 7, 8, 8, 8, 9, 12, 13, 15 };
        const double b[] = { 1.5, 2, 2.5, 4, 3.5, 5, 6, 6.5, 7, 9, 8.5, 11 };
        const int f[] = { 1, 2, 1, 3, 2, 1, 4, 2, 1, 1, 2, 3 };
        const char *labels[] = { "red", "blue", "red", "green", "blue", "red",
                                 "red", "green", "blue", "red", "green", "red" };
        for (int r = 0; r < 12; ++r) {
            doc.columns[0].setValue(r + 1, a[r]);
            doc.columns[1].setValue(r + 1, b[r]);
            doc.columns[2].setValue(r + 1, f[r]);
            doc.columns[3].setText(r + 1, QString::fromLatin1(labels[r]));
            doc.columns[4].setValue(r + 1, -a[r] * 1e3);
        }
        doc.fixColumnTypes();
    }
};

} // namespace TbnFuzz

#endif
