#ifndef CMAINFRAME_H
#define CMAINFRAME_H

#include <QObject>

class QTimer;

// The server's main frame. It is never shown; it owns the documents' framework and runs
// the status poll: every 150 ms it refreshes the extraction mode and looks for the status
// file with which the main program ends an edit.
class CMainFrame : public QObject
{
    Q_OBJECT

public:
    static constexpr int TimerId = 10104;
    static constexpr int TimerPeriod = 150;

    CMainFrame();
    ~CMainFrame() override;
    int OnCreate();
    // The frame stays hidden whatever is asked.
    void ActivateFrame(int show) { Q_UNUSED(show) }
    void OnTimer(int id);

private:
    QTimer *timer = nullptr;
};

#endif
