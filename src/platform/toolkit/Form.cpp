#include "platform/toolkit/Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "platform/toolkit/PictureBox.h"

namespace platform::toolkit {

namespace {

int loadedForms = 0;
bool endRunWhenLastUnloads = false;

// Deferred, so that a handler that unloads one form and then loads the next does not end the run.
void CheckForEndOfRun()
{
    if (loadedForms == 0 && endRunWhenLastUnloads)
        QTimer::singleShot(0, [] {
            if (loadedForms == 0 && endRunWhenLastUnloads)
                QCoreApplication::quit();
        });
}

Qt::WindowFlags FlagsFor(const FormStyle& style)
{
    const Qt::WindowFlags fixed = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
    const Qt::WindowFlags kind = style.inTaskbar ? Qt::Window : Qt::Dialog;
    switch (style.frame) {
    case FormStyle::Frame::Fixed: return kind | fixed | Qt::WindowCloseButtonHint;
    case FormStyle::Frame::ToolWindow: return Qt::Tool | fixed | Qt::WindowCloseButtonHint;
    case FormStyle::Frame::NoControlBox: return kind | fixed;
    }
    return Qt::Window;
}

}  // namespace

// The window of a loaded form: its own surface, with the frame's close box routed to the form.
class FormWindow final : public PictureBox {
public:
    FormWindow(Form& form, const FormStyle& style)
        : PictureBox(nullptr, QRect(QPoint(0, 0), style.clientSize), style.background), form_(form)
    {
        setWindowFlags(FlagsFor(style));
        setWindowTitle(style.caption);
        setFixedSize(style.clientSize);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        form_.Unload();
    }
    void showEvent(QShowEvent* event) override
    {
        PictureBox::showEvent(event);
        if (!form_.style_.keepsDrawing)
            QTimer::singleShot(0, this, [this] { form_.RaisePaint(); });
    }

private:
    Form& form_;
};

Form::Form(FormStyle style) : style_(std::move(style)) {}

Form::~Form() { delete window_; }

void Form::EndRunWhenLastUnloads(bool on) { endRunWhenLastUnloads = on; }

void Form::Load()
{
    if (window_ || loading_)
        return;
    window_ = new FormWindow(*this, style_);
    ++loadedForms;
    CreateControls(*window_);
    loading_ = true;
    Form_Load();
    loading_ = false;
}

QWidget& Form::Window()
{
    Load();
    return *window_;
}

PictureBox& Form::Surface()
{
    Load();
    return *window_;
}

void Form::Show(Modality modality)
{
    Load();
    if (!window_)
        return;  // the load handler unloaded the form
    if (!window_->isVisible()) {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        window_->move(screen.center() - QPoint(style_.clientSize.width() / 2, style_.clientSize.height() / 2));
    }
    if (!style_.inTaskbar) {
        // A window the desktop sees as transient for its owner gets no task bar entry of its own.
        QWidget* owner = QApplication::activeWindow();
        if (owner && owner != window_) {
            window_->winId();
            window_->windowHandle()->setTransientParent(owner->windowHandle());
        }
    }
    window_->setWindowModality(modality == Modality::Modal ? Qt::ApplicationModal : Qt::NonModal);
    window_->show();
    window_->raise();
    window_->activateWindow();
    if (modality == Modality::Modeless)
        return;
    QEventLoop loop;
    modalLoop_ = &loop;
    loop.exec();
    modalLoop_ = nullptr;
}

void Form::Unload()
{
    if (!window_ || !Form_QueryUnload())
        return;
    Destroy();
}

void Form::UnloadAtOnce()
{
    if (window_)
        Destroy();
}

void Form::Destroy()
{
    Form_Unload();
    FormWindow* window = window_;
    window_ = nullptr;
    window->hide();
    window->blockSignals(true);
    for (QObject* child : window->findChildren<QObject*>())
        child->blockSignals(true);
    // Unloading often happens inside the window's own handlers; it is deleted once they return.
    window->deleteLater();
    if (modalLoop_)
        modalLoop_->quit();
    --loadedForms;
    CheckForEndOfRun();
}

void Form::RaisePaint()
{
    if (window_)
        Form_Paint();
}

}  // namespace platform::toolkit
