#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QWidget>

namespace platform::toolkit {

// A drawing surface that keeps its drawing: every operation draws into an image, which the widget
// shows. Pixels count from the top left corner of the inner area, y downwards.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    PictureBox(QWidget* parent, const QRect& geometry, const QColor& background);

    QColor BackColor;
    QColor ForeColor = Qt::black;
    int CurrentX = 0;
    int CurrentY = 0;

    // The font is requested by name; the desktop substitutes an installed one. Points at 96 dpi.
    void SetFont(const QString& name, double points, bool bold = false, bool italic = false);
    void SetFontBold(bool bold);
    void SetFontItalic(bool italic);
    void SetFontSize(double points);
    const QFont& Font() const { return font_; }

    // Fills the background colour and sets the current position to (0, 0).
    void Cls();
    // A line of one pixel joining both points, both included.
    void Line(int x1, int y1, int x2, int y2) { Line(x1, y1, x2, y2, ForeColor); }
    void Line(int x1, int y1, int x2, int y2, const QColor& color);
    // Boxes with opposite corners (x1, y1) and (x2, y2), both included.
    void Box(int x1, int y1, int x2, int y2, const QColor& color);
    void FillBox(int x1, int y1, int x2, int y2, const QColor& color);
    // Text with its top left corner at the current position, transparent background.
    void Print(const QString& text);
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;
    void PaintPicture(const QImage& picture, int x, int y);
    // Shows the drawing now, but no more often than a screen can show it.
    void Refresh();
    // Shows the drawing now, however recently it was shown: the last picture of a run of Refresh.
    void RefreshNow();

    int ScaleWidth() const { return image_.width(); }
    int ScaleHeight() const { return image_.height(); }
    const QImage& Image() const { return image_; }

signals:
    // Buttons and the pointer's place in the box; after a press, moves and the release come here
    // also from outside the box.
    void MouseDown(Qt::MouseButtons buttons, int x, int y);
    void MouseMove(Qt::MouseButtons buttons, int x, int y);
    void MouseUp(Qt::MouseButtons buttons, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage image_;
    QFont font_;
    QElapsedTimer lastShown_;
};

}  // namespace platform::toolkit
