/*
 * Paints the two panels from a PanelContents snapshot and keeps nothing between calls. Each
 * function clears its panel, then sets font, colour and position ahead of the printing, because a
 * panel draws with whatever was set last. The lamps of the file panel share one helper, which
 * changes the pen colour on the way.
 */
#include "recorder/Panels.h"

#include "platform/toolkit/PictureBox.h"
#include "recorder/ElapsedTime.h"

namespace sonveld {

using platform::toolkit::PictureBox;

namespace {

const QColor kDarkLamp(105, 132, 105);
const QColor kLampCaption(142, 176, 143);

// Centres the caption on a lamp 128 pixels wide: with x = 132 and a caption 30 wide it starts at
// 132 + 64 - 15 = 181. ForeColor stays at the caption colour afterwards.
void DrawLamp(PictureBox& panel, int x, int y, const QString& caption, bool lit)
{
    panel.FillBox(x, y, x + 128, y + 14, lit ? QColor(Qt::black) : kDarkLamp);
    panel.ForeColor = kLampCaption;
    panel.SetFontSize(9);
    const int w = panel.TextWidth(caption);
    panel.CurrentX = x + 64 - w / 2;
    panel.CurrentY = y;
    panel.Print(caption);
}

}  // namespace

void DrawFileInfo(PictureBox& panel, const PanelContents& contents)
{
    panel.Cls();
    panel.ForeColor = Qt::black;
    panel.SetFontBold(true);
    panel.SetFontSize(9);
    panel.CurrentX = 2;
    panel.CurrentY = 2;
    panel.Print("RECODRING FILE NAME");
    panel.CurrentX = 18;
    panel.CurrentY = 18;
    panel.Print(QString::fromStdString(contents.recordPath));
    DrawLamp(panel, 2, 64, "PLAY", contents.lamps[0]);
    DrawLamp(panel, 132, 64, "REC", contents.lamps[1]);
    DrawLamp(panel, 262, 64, "STOP", contents.lamps[2]);
    // The lamps left their caption colour behind; the time is printed in black.
    panel.ForeColor = Qt::black;
    panel.CurrentX = 32;
    panel.CurrentY = 48;
    panel.Print(QString::fromStdString(ElapsedTimeText(contents.elapsedSeconds)));
}

void DrawTrackInfo(PictureBox& panel, const PanelContents& contents)
{
    panel.Cls();
    panel.ForeColor = Qt::black;
    panel.SetFontBold(true);
    panel.SetFontSize(9);
    for (int i = 0; i < kTrackCount; ++i) {
        // A track takes 40 pixels, so the third (i = 2) starts at 80.
        const int b = 40 * i;
        const QString title = QStringLiteral("Track %1").arg(i + 1);
        panel.SetFontBold(true);
        panel.CurrentX = 2;
        panel.CurrentY = b + 2;
        panel.Print(title);
        // Measured on a fixed text, so that the rules of all unmarked tracks start at the same x.
        const int w1 = panel.TextWidth("Track 1");
        int linesFrom = w1 + 4;
        if (contents.modes[i] == kModeRecord) {
            const int w2 = panel.TextWidth("Track 1(REC)");
            // Wipes the plain title just printed, so that the marked one does not lie over it.
            panel.FillBox(0, b + 2, w2 + 4, b + 16, panel.BackColor);
            panel.CurrentX = 2;
            panel.CurrentY = b + 2;
            panel.Print(title + "(REC)");
            linesFrom = w2 + 4;
        }
        panel.Line(linesFrom, b + 6, 388, b + 6);
        panel.Line(linesFrom, b + 7, 388, b + 7);
        panel.CurrentX = 22;
        panel.CurrentY = b + 18;
        panel.Print("SRC:");
        panel.SetFontBold(false);
        panel.CurrentX = 54;
        panel.CurrentY = b + 18;
        panel.Print(QString::fromStdString(contents.trackFiles[i]));
    }
}

}  // namespace sonveld
