#pragma once

#include <QColor>
#include <QSize>
#include <QString>

#include <memory>

class QEventLoop;
class QWidget;

namespace platform::toolkit {

class PictureBox;
class FormWindow;

// How a form's frame looks. Every frame here is fixed in size.
struct FormStyle {
    enum class Frame {
        Fixed,       // title bar with a close box, no minimise or maximise box
        ToolWindow,  // narrow title bar with a close box, not in the task bar
        NoControlBox // title bar without a close box
    };
    QString caption;
    QSize clientSize;
    Frame frame = Frame::Fixed;
    QColor background = QColor(240, 240, 240);
    // Windows that do not keep their drawing are drawn by their paint handler when first shown
    // and when shown again.
    bool keepsDrawing = true;
    // Windows that belong to the one they are opened from: kept out of the task bar.
    bool inTaskbar = true;

    FormStyle& NotInTaskbar()
    {
        inTaskbar = false;
        return *this;
    }
};

// One object per window for the whole run. Loading makes the window and its controls and raises
// the load handler; unloading raises the query-unload handler, then destroys the window with its
// controls and drawing, while the form's own fields keep their values. The run ends when the last
// loaded form unloads.
class Form {
public:
    enum class Modality { Modeless, Modal };

    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    bool IsLoaded() const { return window_ != nullptr; }
    void Load();
    // A modal show returns when the form has unloaded; a modeless one at once.
    void Show(Modality modality = Modality::Modeless);
    // Runs the query-unload handler; the form stays loaded when it refuses.
    void Unload();
    // Unloads without asking, as the end of the program does.
    void UnloadAtOnce();

    // The window (loads the form).
    QWidget& Window();
    // The window's own drawing surface (loads the form).
    PictureBox& Surface();

    // Called once by the program's start: the run ends when no form is left loaded.
    static void EndRunWhenLastUnloads(bool on);

protected:
    explicit Form(FormStyle style);

    // The design: creates the controls on the window.
    virtual void CreateControls(QWidget& window) = 0;
    virtual void Form_Load() {}
    // False keeps the window open.
    virtual bool Form_QueryUnload() { return true; }
    // The controls are about to be destroyed: forget them.
    virtual void Form_Unload() {}
    virtual void Form_Paint() {}

private:
    friend class FormWindow;
    void Destroy();
    void RaisePaint();

    FormStyle style_;
    FormWindow* window_ = nullptr;
    QEventLoop* modalLoop_ = nullptr;
    bool loading_ = false;
};

}  // namespace platform::toolkit
