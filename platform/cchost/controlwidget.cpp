// The control widget: creates the control from its model, turns Qt's window events into the
// control's window messages and standard events (drags of controls among them), reads and sets
// properties by name (standard ones itself, the control's own through its data or its messages)
// and shows the pictures the control presents.
#include "platform/cchost/controlwidget.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <cstring>

#include "platform/cchost/host_internal.h"

namespace cchost {

namespace {

// Hosts one control of a loaded library inside a Qt widget. The constructor finds the model,
// allocates the control's data and sends the creation messages; from then on Qt events become
// either window messages through ControlState::send or standard events through fireStandard, which
// end in the handler and the signal. Properties are looked up by name, converted and passed on by
// index, the index being what the control sees. Pictures arrive through present, are copied, and
// are drawn by paintEvent or by the full-screen view. The alive flag gates the messages, so it
// must be set before the first and cleared after the last.
struct StandardProperty {
    int code;
    const char* name;
    int type;
};
constexpr StandardProperty kStandard[] = {
    {CCSP_NAME, "Name", CCT_TEXT},         {CCSP_INDEX, "Index", CCT_INT},       {CCSP_BACKCOLOR, "BackColor", CCT_LONG},
    {CCSP_FORECOLOR, "ForeColor", CCT_LONG}, {CCSP_LEFT, "Left", CCT_INT},        {CCSP_TOP, "Top", CCT_INT},
    {CCSP_WIDTH, "Width", CCT_INT},        {CCSP_HEIGHT, "Height", CCT_INT},     {CCSP_ENABLED, "Enabled", CCT_BOOL},
    {CCSP_VISIBLE, "Visible", CCT_BOOL},   {CCSP_PARENT, "Parent", CCT_TEXT},    {CCSP_DRAGMODE, "DragMode", CCT_INT},
    {CCSP_DRAGICON, "DragIcon", CCT_INT},  {CCSP_TAG, "Tag", CCT_TEXT},          {CCSP_BORDERSTYLE, "BorderStyle", CCT_INT},
};
// For a standard property the offset field holds its code and not a place in the data. A null
// result means the control's own property, or a standard code that the table does not list.
const StandardProperty* standardOf(const CCPropInfo* p) {
    if (!(p->flags & CCP_STANDARD)) return nullptr;
    for (const auto& s : kStandard)
        if (s.code == p->offset) return &s;
    return nullptr;
}

struct StandardEvent {
    int code;
    const char* name;
};
constexpr StandardEvent kStandardEvents[] = {
    {CCSE_CLICK, "Click"},       {CCSE_DBLCLICK, "DblClick"},   {CCSE_DRAGDROP, "DragDrop"},   {CCSE_DRAGOVER, "DragOver"},
    {CCSE_GOTFOCUS, "GotFocus"}, {CCSE_KEYDOWN, "KeyDown"},     {CCSE_KEYPRESS, "KeyPress"},   {CCSE_KEYUP, "KeyUp"},
    {CCSE_LOSTFOCUS, "LostFocus"}, {CCSE_MOUSEDOWN, "MouseDown"}, {CCSE_MOUSEMOVE, "MouseMove"}, {CCSE_MOUSEUP, "MouseUp"},
};
// A null name marks a standard event, which is named by its code; a code missing from the table
// gives an empty name.
QString eventName(const CCEventInfo* e) {
    if (e->name) return QString::fromLatin1(e->name);
    for (const auto& s : kStandardEvents)
        if (s.code == e->standardCode) return QString::fromLatin1(s.name);
    return QString();
}

// Draws the picture into target, at its origin or scaled into its display rectangle.
void drawPicture(QPainter& p, const QImage& picture, const CCFrame& where, const QRect& area, bool fullScreen) {
    if (picture.isNull()) return;
    if (fullScreen) {
        // Centres the picture with black bars left around it: 320 x 200 on a 1920 x 1080 screen is
        // scaled to 1728 x 1080 and starts at x = 96, y = 0.
        QSize scaled = picture.size().scaled(area.size(), Qt::KeepAspectRatio);
        QRect target(QPoint(area.left() + (area.width() - scaled.width()) / 2, area.top() + (area.height() - scaled.height()) / 2), scaled);
        p.drawImage(target, picture);
        return;
    }
    // A zero width or height of the display rectangle means unscaled, at the picture's own size.
    if (where.cx > 0 && where.cy > 0) {
        p.drawImage(QRect(where.x + where.originX, where.y + where.originY, where.cx, where.cy), picture);
    } else {
        p.drawImage(QPoint(where.x + where.originX, where.y + where.originY), picture);
    }
}

}  // namespace

// The full-screen display: black, the picture scaled to the screen keeping its aspect.
class FullScreenView : public QWidget {
public:
    explicit FullScreenView(ControlState* s) : state_(s) {
        // paintEvent fills the whole area itself, so Qt need not erase it first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setWindowFlag(Qt::FramelessWindowHint);
        setCursor(Qt::BlankCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        drawPicture(p, state_->picture, state_->placement, rect(), true);
    }

private:
    ControlState* state_;
};

// Before creation and after destruction the result is 0, which callers that test for an error code
// take as success.
LPARAM ControlState::send(std::uint16_t msg, std::uint16_t wp, LPARAM lp) {
    if (!alive || !model) return 0;
    return model->proc(ctl, wnd, msg, wp, lp);
}

// Gives the index that the control's messages carry. Case is ignored and the first match wins;
// standard properties are matched by the table's name, as their own entry need not hold one.
int ControlState::findProperty(const QString& name) const {
    for (std::size_t i = 0; i < props.size(); ++i) {
        const StandardProperty* s = standardOf(props[i]);
        const char* n = s ? s->name : props[i]->name;
        if (n && name.compare(QString::fromLatin1(n), Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    }
    return -1;
}

// Order matters here: the mode rules are tested before the control hears anything, then a check at
// design time, then the set message, and the host stores the value only if that message returned
// 0. A standard property is not stored here; applyStandard changes it, and this method does not
// call that itself.
int ControlState::setProp(int index, LPARAM value) {
    if (index < 0 || index >= static_cast<int>(props.size())) return kHostNoSuchProperty;
    const CCPropInfo* p = props[index];
    const StandardProperty* s = standardOf(p);
    bool runTime = !designMode();
    if (s) {
        // Parent and Index are refused in both modes, while Name can still be changed at design
        // time.
        if (s->code == CCSP_PARENT || s->code == CCSP_INDEX) return kHostCannotSet;
        if (s->code == CCSP_NAME && runTime) return kHostReadOnlyAtRunTime;
    } else if (runTime && (p->flags & CCP_NO_RUNTIME_WRITE)) {
        return kHostReadOnlyAtRunTime;
    }
    if (!s && !runTime) {
        // At design time the control first checks the value it is about to get.
        if (LPARAM check = send(CCM_CHECKPROPERTY, static_cast<std::uint16_t>(index), value)) return static_cast<int>(check);
    }
    LPARAM r = send(CCM_SETPROPERTY, static_cast<std::uint16_t>(index), value);
    if (!s && !(p->flags & CCP_SET_MSG) && r == 0) {
        // Properties without a set message are stored by the host in the control's data.
        int type = p->flags & CCP_TYPE_MASK;
        std::uint8_t* at = data.data() + p->offset;
        if (type == CCT_LONG || type == CCT_TEXT) std::memcpy(at, &value, 4);
        else if (type == CCT_INT) { std::int16_t v = static_cast<std::int16_t>(value); std::memcpy(at, &v, 2); }
        else *at = static_cast<std::uint8_t>(value);
    }
    return static_cast<int>(r);
}

void ControlState::applyStandard(int index, LPARAM value) {
    const StandardProperty* s = standardOf(props[index]);
    if (!s || !widget) return;
    // Text values travel as a pointer to UTF-8 in the message parameter; null reads as empty.
    auto text = [&] { return QString::fromUtf8(value ? reinterpret_cast<const char*>(value) : ""); };
    int v = static_cast<int>(value);
    switch (s->code) {
        case CCSP_NAME: widget->setObjectName(text()); break;
        case CCSP_BACKCOLOR: backColor = v; widget->update(); break;
        case CCSP_FORECOLOR: foreColor = v; break;
        // Positions are cut to 16 signed bits, so 65535, which setProperty lets through, becomes
        // -1. Sizes are not cut, only kept from going below 0.
        case CCSP_LEFT: widget->move(static_cast<std::int16_t>(v), widget->y()); break;
        case CCSP_TOP: widget->move(widget->x(), static_cast<std::int16_t>(v)); break;
        case CCSP_WIDTH: widget->resize(std::max(0, v), widget->height()); break;
        case CCSP_HEIGHT: widget->resize(widget->width(), std::max(0, v)); break;
        case CCSP_ENABLED: widget->setEnabled(v != 0); break;
        // The flag is kept apart from the widget because Qt reports a widget as hidden while its
        // parent is, and getProp has to return what was set.
        case CCSP_VISIBLE: visibleFlag = v != 0; widget->setVisible(visibleFlag); break;
        case CCSP_DRAGMODE: dragMode = v; break;
        case CCSP_DRAGICON: dragIcon = v; break;
        case CCSP_TAG: tag = text(); break;
        case CCSP_BORDERSTYLE: borderStyle = v; widget->update(); break;
        default: break;
    }
}

// Also takes the -1 of a failed name search and answers it with the no-such-property code, so
// property() can pass the result of findProperty straight in. On an error out is left as it was.
int ControlState::getProp(int index, QVariant& out) {
    if (index < 0 || index >= static_cast<int>(props.size())) return kHostNoSuchProperty;
    const CCPropInfo* p = props[index];
    if (const StandardProperty* s = standardOf(p)) {
        switch (s->code) {
            case CCSP_NAME: out = widget->objectName(); break;
            case CCSP_INDEX: out = -1; break;
            case CCSP_BACKCOLOR: out = backColor; break;
            case CCSP_FORECOLOR: out = foreColor; break;
            case CCSP_LEFT: out = widget->x(); break;
            case CCSP_TOP: out = widget->y(); break;
            case CCSP_WIDTH: out = widget->width(); break;
            case CCSP_HEIGHT: out = widget->height(); break;
            case CCSP_ENABLED: out = widget->isEnabled(); break;
            case CCSP_VISIBLE: out = visibleFlag; break;
            case CCSP_PARENT: out = widget->parentWidget() ? widget->parentWidget()->objectName() : QString(); break;
            case CCSP_DRAGMODE: out = dragMode; break;
            case CCSP_DRAGICON: out = dragIcon; break;
            case CCSP_TAG: out = tag; break;
            case CCSP_BORDERSTYLE: out = borderStyle; break;
        }
        return 0;
    }
    int type = p->flags & CCP_TYPE_MASK;
    std::int32_t raw = 0;
    if (p->flags & CCP_GET_MSG) {
        // The control writes its value through the pointer to raw; its result is an error code,
        // and anything but 0 goes back to the caller.
        LPARAM r = send(CCM_GETPROPERTY, static_cast<std::uint16_t>(index), reinterpret_cast<LPARAM>(&raw));
        if (r) return static_cast<int>(r);
        // Restores the sign when the control filled only the low 16 bits: 65535 becomes -1.
        if (type == CCT_INT) raw = static_cast<std::int16_t>(raw);
    } else {
        const std::uint8_t* at = data.data() + p->offset;
        switch (type) {
            case CCT_TEXT:
            case CCT_LONG: std::memcpy(&raw, at, 4); break;
            case CCT_INT: { std::int16_t v; std::memcpy(&v, at, 2); raw = v; break; }
            case CCT_BOOL:
                // A bit field of 19 means bit 3 of the 16-bit word at the offset, so a word of
                // 0x0008 reads as true. Values below 16 mean that the boolean has a byte of its
                // own.
                if (p->bit >= 16) { std::uint16_t v; std::memcpy(&v, at, 2); raw = (v >> (p->bit - 16)) & 1; }
                else raw = *at != 0;
                break;
            default: raw = *at; break;
        }
    }
    switch (type) {
        case CCT_TEXT: {
            // The raw value of a text is a host string handle, with 0 for none, which gives an
            // empty string.
            const char* text = raw ? hostServices()->lockHsz(static_cast<HSZ>(raw)) : nullptr;
            out = QString::fromUtf8(text ? text : "");
            break;
        }
        case CCT_BOOL: out = raw != 0; break;
        default: out = static_cast<qint32>(raw); break;
    }
    return 0;
}

// The handler runs before the signal, and both get the same name and arguments. The index must
// come from the events list; it is not checked here.
void ControlState::fire(int eventIndex, const QVector<qint32>& args) {
    QString name = eventName(events[eventIndex]);
    if (handler) handler(name, args);
    if (widget) emit widget->controlEvent(name, args);
}

// Copies pixels and palette, so the control's buffers need to last only for the call. A frame
// without pixels, palette or size is ignored and the former picture stays.
void ControlState::present(const CCFrame& f) {
    if (!f.pixels || f.width <= 0 || f.height <= 0 || !f.palette) return;
    QImage img(f.width, f.height, QImage::Format_Indexed8);
    QVector<QRgb> colours(256);
    for (int i = 0; i < 256; ++i) colours[i] = qRgb(f.palette[i * 3], f.palette[i * 3 + 1], f.palette[i * 3 + 2]);
    img.setColorTable(colours);
    // Copied row by row because the two strides differ: QImage pads its lines to four bytes, so a
    // width of 318 takes 320, while the control's stride is its own.
    for (int y = 0; y < f.height; ++y) std::memcpy(img.scanLine(y), f.pixels + static_cast<std::ptrdiff_t>(y) * f.stride, static_cast<std::size_t>(f.width));
    picture = std::move(img);
    placement = f;
    // The placement is kept for later paints, when the control's buffers may be gone, so their
    // pointers are cleared.
    placement.pixels = nullptr;
    placement.palette = nullptr;
    // A control may present from inside its paint message. paintEvent then draws the picture
    // itself at its end, and asking for an update there would bring on one repaint after another.
    if (f.fullScreen && fullScreen) fullScreen->update();
    else if (!painting && widget) widget->update();
}

void ControlState::clearPicture() {
    picture = QImage();
    if (fullScreen) fullScreen->update();
    if (!painting && widget) widget->update();
}

void ControlState::setFullScreen(bool on) {
    if (on) {
        if (!fullScreen) fullScreen = std::make_unique<FullScreenView>(this);
        if (QScreen* screen = QGuiApplication::primaryScreen()) fullScreen->setGeometry(screen->geometry());
        fullScreen->showFullScreen();
        fullScreen->raise();
    } else if (fullScreen) {
        fullScreen->hide();
        fullScreen.reset();
        // paintEvent leaves the window without a picture while this is set; clearing it lets the
        // last picture appear in the window again.
        placement.fullScreen = 0;
        if (widget) widget->update();
    }
}

ControlWidget::ControlWidget(const QString& libraryPath, const QString& modelName, QWidget* parent)
    : QWidget(parent), state_(std::make_unique<ControlState>()) {
    ControlState& s = *state_;
    s.widget = this;
    s.library = acquireLibrary(libraryPath.toStdString(), s.error);
    if (!s.library) return;
    for (const CCModel* m : s.library->models)
        if (modelName.compare(QString::fromLatin1(m->className), Qt::CaseInsensitive) == 0 ||
            (m->defaultName && modelName.compare(QString::fromLatin1(m->defaultName), Qt::CaseInsensitive) == 0))
            s.model = m;
    if (!s.model) {
        s.error = "the library has no control model " + modelName.toStdString();
        // The pointer is cleared along with the release, since the destructor releases whatever
        // library is still set.
        releaseLibrary(s.library);
        s.library = nullptr;
        return;
    }
    for (const CCPropInfo* const* p = s.model->properties; p && *p; ++p) s.props.push_back(*p);
    for (const CCEventInfo* const* e = s.model->events; e && *e; ++e) s.events.push_back(*e);
    // The control's data starts as zeros and is exactly extraBytes long, so the offsets in the
    // model's property list have to lie within it.
    s.data.assign(s.model->extraBytes, 0);
    s.ctl = new CCControlTag{&s};
    s.wnd = new CCWindowTag;
    s.wnd->control = &s;
    windowCreated(s.wnd);
    // Has to come before the creation messages, as send drops them otherwise.
    s.alive = true;
    setObjectName(QString::fromLatin1(s.model->defaultName ? s.model->defaultName : s.model->className));
    setFocusPolicy(Qt::ClickFocus);
    // With tracking on, MouseMove also fires when no button is held.
    setMouseTracking(true);
    s.send(CCM_CREATE, 0, 0);
    s.send(CCM_CREATED, 0, 0);
    // Put off until the event loop runs, so that the code creating the control can set its
    // properties before the loaded message. With this as context, the call is dropped if the
    // widget is deleted first.
    QTimer::singleShot(0, this, [this] { formLoaded(); });
}

ControlWidget::~ControlWidget() {
    ControlState& s = *state_;
    if (s.alive) {
        // The control hears of its end while its window and data still exist. The library goes
        // last, because the procedure and the property tables belong to it.
        s.send(CCM_DESTROY, 0, 0);
        s.alive = false;
        windowDestroyed(s.wnd);
        s.setFullScreen(false);
        delete s.wnd;
        delete s.ctl;
    }
    if (s.library) releaseLibrary(s.library);
}

bool ControlWidget::isValid() const { return state_->alive; }
QString ControlWidget::errorText() const { return QString::fromStdString(state_->error); }

void ControlWidget::formLoaded() {
    // A caller may announce the load early; the flag then keeps the timer's call from sending the
    // message again.
    if (!state_->alive || state_->loadedSent) return;
    state_->loadedSent = true;
    state_->send(CCM_LOADED, 0, 0);
}

int ControlWidget::setProperty(const QString& name, const QVariant& value) {
    ControlState& s = *state_;
    if (!s.alive) return kHostNoSuchProperty;
    int index = s.findProperty(name);
    if (index < 0) return kHostNoSuchProperty;
    int type = s.props[index]->flags & CCP_TYPE_MASK;
    const StandardProperty* std = standardOf(s.props[index]);
    if (std) type = std->type;
    if (type == CCT_TEXT) {
        // The bytes live only until setProp returns, so a control that keeps the text must copy it
        // during the message.
        QByteArray text = value.toString().toUtf8();
        return s.setProp(index, reinterpret_cast<LPARAM>(text.constData()));
    }
    // True is passed as -1, all bits set, and not as 1.
    if (type == CCT_BOOL) return s.setProp(index, value.toBool() ? -1 : 0);
    bool ok = false;
    qlonglong v = value.toLongLong(&ok);
    if (!ok) return kHostInvalidValue;
    // Both readings of 16 bits are accepted, signed and unsigned, so -1 and 65535 pass and 65536
    // fails.
    if (type == CCT_INT && (v < -32768 || v > 65535)) return kHostInvalidValue;
    if (v < INT32_MIN || v > UINT32_MAX) return kHostInvalidValue;
    // Values above the signed range keep their 32 bits and turn negative: 4294967295 is passed as
    // -1.
    return s.setProp(index, static_cast<LPARAM>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v & 0xFFFFFFFF))));
}

int ControlWidget::property(const QString& name, QVariant& value) const {
    ControlState& s = *state_;
    if (!s.alive) return kHostNoSuchProperty;
    return s.getProp(s.findProperty(name), value);
}

QVariant ControlWidget::property(const QString& name) const {
    QVariant v;
    return property(name, v) == 0 ? v : QVariant();
}

int ControlWidget::propertyText(const QString& name, QString& text) const {
    ControlState& s = *state_;
    int index = s.findProperty(name);
    if (index < 0) return kHostNoSuchProperty;
    const CCPropInfo* p = s.props[index];
    if (p->flags & CCP_TEXT_MSG) {
        HSZ hsz = 0;
        LPARAM r = s.send(CCM_GETPROPERTYHSZ, static_cast<std::uint16_t>(index), reinterpret_cast<LPARAM>(&hsz));
        if (r) return static_cast<int>(r);
        const char* t = hostServices()->lockHsz(hsz);
        text = QString::fromUtf8(t ? t : "");
        // The control makes the string for this one answer and the host destroys it, after the
        // text has been copied.
        hostServices()->destroyHsz(hsz);
        return 0;
    }
    QVariant v;
    if (int r = s.getProp(index, v)) return r;
    // The upper bound is inclusive: an enumMax of 2 needs three names. A value outside the list is
    // shown as its number.
    if (p->enumList && v.toInt() >= 0 && v.toInt() <= p->enumMax) text = QString::fromLatin1(p->enumList[v.toInt()]);
    else if (v.typeId() == QMetaType::Bool) text = v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    else text = v.toString();
    return 0;
}

int ControlWidget::showPropertyPopup(const QString& name) {
    ControlState& s = *state_;
    int index = s.findProperty(name);
    if (index < 0) return kHostNoSuchProperty;
    if (!(s.props[index]->flags & CCP_POPUP)) return kHostCannotSet;
    auto popup = reinterpret_cast<HWND>(s.send(CCM_INITPROPPOPUP, static_cast<std::uint16_t>(index), 0));
    // The reply may be 0 or a window that is gone already, so it is looked up before anything is
    // read through it.
    if (!windowAlive(popup) || !popup->popup) return kHostCannotSet;
    popup->popup(popup, CCM_SHOWWINDOW, 1, 0);
    return 0;
}

QVariantMap ControlWidget::saveProperties() const {
    ControlState& s = *state_;
    QVariantMap saved;
    for (std::size_t i = 0; i < s.props.size(); ++i) {
        const CCPropInfo* p = s.props[i];
        if ((p->flags & CCP_STANDARD) || !(p->flags & CCP_SAVE)) continue;
        // A reply other than 0 keeps the property out of the saved map.
        if (s.send(CCM_SAVEPROPERTY, static_cast<std::uint16_t>(i), 0)) continue;
        QVariant v;
        if (s.getProp(static_cast<int>(i), v) == 0) saved.insert(QString::fromLatin1(p->name), v);
    }
    return saved;
}

int ControlWidget::loadProperties(const QVariantMap& values) {
    int first = 0;
    // The map runs in the order of its keys, so properties are set by name order and not in the
    // model's. A failure does not stop the rest; the first error code is returned.
    for (auto it = values.begin(); it != values.end(); ++it)
        if (int r = setProperty(it.key(), it.value()); r && !first) first = r;
    return first;
}

QStringList ControlWidget::propertyNames() const {
    QStringList names;
    for (const CCPropInfo* p : state_->props) {
        const StandardProperty* s = standardOf(p);
        names << QString::fromLatin1(s ? s->name : p->name);
    }
    return names;
}

void ControlWidget::setEventHandler(std::function<void(const QString&, const QVector<qint32>&)> handler) {
    state_->handler = std::move(handler);
}

void ControlWidget::fireStandard(int code, const QVector<qint32>& args) {
    // An event that the model does not list finds no entry and is dropped silently, so callers
    // need not ask first.
    for (std::size_t i = 0; i < state_->events.size(); ++i)
        if (!state_->events[i]->name && state_->events[i]->standardCode == code) state_->fire(static_cast<int>(i), args);
}

void ControlWidget::paintEvent(QPaintEvent* e) {
    ControlState& s = *state_;
    QPainter p(this);
    // The context lives on the stack, so the control may use the handle it gets only during the
    // erase message.
    PaintContext ctx{&p, e->rect(), this};
    s.painting = true;
    s.send(CCM_ERASEBKGND, 0, reinterpret_cast<LPARAM>(&ctx));
    s.send(CCM_PAINT, 0, 0);
    // Drawn after both messages, so that a picture presented during them shows in this same paint,
    // with the border on top of it.
    if (!s.placement.fullScreen) drawPicture(p, s.picture, s.placement, rect(), false);
    if (s.borderStyle) {
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    s.painting = false;
}

void ControlWidget::moveEvent(QMoveEvent*) { state_->send(CCM_MOVE, 0, x() | (y() << 16)); }
// Width goes in the low 16 bits and height above: 200 x 100 is sent as 6553800.
void ControlWidget::resizeEvent(QResizeEvent*) { state_->send(CCM_SIZE, 0, width() | (height() << 16)); }

namespace {
// Gives all buttons held, as a sum, for moves: left and middle make 5. buttonOf gives the one
// button that changed, for press and release.
qint32 buttonsOf(QMouseEvent* e) {
    return (e->buttons() & Qt::LeftButton ? 1 : 0) | (e->buttons() & Qt::RightButton ? 2 : 0) | (e->buttons() & Qt::MiddleButton ? 4 : 0);
}
qint32 buttonOf(QMouseEvent* e) {
    return e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2 : e->button() == Qt::MiddleButton ? 4 : 0;
}
qint32 shiftOf(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}
}  // namespace

namespace {
constexpr int kDragAutomatic = 1;
enum DragState : qint32 { kDragEnter = 0, kDragLeave = 1, kDragOver = 2 };
ControlWidget* gDragSource = nullptr;

ControlWidget* controlAt(const QPointF& global) {
    // Walks up from the innermost widget, so a child placed inside a control counts as that
    // control.
    for (QWidget* w = QApplication::widgetAt(global.toPoint()); w; w = w->parentWidget())
        if (auto* c = qobject_cast<ControlWidget*>(w)) return c;
    return nullptr;
}
}  // namespace

// Set only while dragTo is firing its events, so a handler has to ask for the source during the
// event; afterwards it is null.
ControlWidget* ControlWidget::dragSource() { return gDragSource; }

// The pointer of a drag is at global: the control under it hears of it; drop: the button went up.
void ControlWidget::dragTo(const QPointF& global, bool drop) {
    ControlWidget* target = controlAt(global);
    gDragSource = this;
    auto at = [&](ControlWidget* c) {
        const QPoint p = c->mapFromGlobal(global).toPoint();
        return QVector<qint32>{p.x(), p.y()};
    };
    // Going from A to B, A first gets a leave (1), then B an enter (0), and the next move over B
    // an over (2). A drop sends DragDrop in place of enter or over, and no leave to the control
    // dropped on.
    if (dragTarget_ && dragTarget_ != target) dragTarget_->fireStandard(CCSE_DRAGOVER, at(dragTarget_) << kDragLeave);
    if (target && !drop) target->fireStandard(CCSE_DRAGOVER, at(target) << (target == dragTarget_ ? kDragOver : kDragEnter));
    if (target && drop) target->fireStandard(CCSE_DRAGDROP, at(target));
    dragTarget_ = drop ? nullptr : target;
    gDragSource = nullptr;
}

void ControlWidget::mousePressEvent(QMouseEvent* e) {
    // In automatic mode a left press starts a drag at run time and MouseDown is not fired; the
    // release then ends in a drop, without MouseUp or Click.
    if (e->button() == Qt::LeftButton && state_->dragMode == kDragAutomatic && !designMode()) {
        dragging_ = true;
        grabMouse(Qt::DragMoveCursor);
        dragTo(e->globalPosition(), false);
        return;
    }
    fireStandard(CCSE_MOUSEDOWN, {buttonOf(e), shiftOf(e->modifiers()), qint32(e->position().x()), qint32(e->position().y())});
}
void ControlWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (dragging_) {
        // Other buttons released during a drag are swallowed, and the drag goes on until the left
        // one is up.
        if (e->button() != Qt::LeftButton) return;
        dragging_ = false;
        releaseMouse();
        dragTo(e->globalPosition(), true);
        return;
    }
    fireStandard(CCSE_MOUSEUP, {buttonOf(e), shiftOf(e->modifiers()), qint32(e->position().x()), qint32(e->position().y())});
    // Click follows MouseUp, and only when the pointer is still inside, so dragging off the
    // control cancels it.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) fireStandard(CCSE_CLICK, {});
}
void ControlWidget::mouseMoveEvent(QMouseEvent* e) {
    if (dragging_) {
        dragTo(e->globalPosition(), false);
        return;
    }
    fireStandard(CCSE_MOUSEMOVE, {buttonsOf(e), shiftOf(e->modifiers()), qint32(e->position().x()), qint32(e->position().y())});
}
// Qt sends this in place of the second press, so a left double click gives MouseDown, MouseUp,
// Click, DblClick, MouseUp, Click. The right button goes to the control as a message and not as an
// event.
void ControlWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) {
        state_->send(CCM_RBUTTONDBLCLK, 0, qint32(e->position().x()) | (qint32(e->position().y()) << 16));
    } else if (e->button() == Qt::LeftButton) {
        fireStandard(CCSE_DBLCLICK, {});
    }
}
void ControlWidget::keyPressEvent(QKeyEvent* e) {
    fireStandard(CCSE_KEYDOWN, {e->key(), shiftOf(e->modifiers())});
    // Keys without text, such as the arrows, stop at KeyDown. The a key gives KeyDown with 65 and
    // then KeyPress with 97.
    if (!e->text().isEmpty()) fireStandard(CCSE_KEYPRESS, {qint32(e->text().at(0).unicode())});
}
void ControlWidget::keyReleaseEvent(QKeyEvent* e) { fireStandard(CCSE_KEYUP, {e->key(), shiftOf(e->modifiers())}); }
void ControlWidget::focusInEvent(QFocusEvent*) { fireStandard(CCSE_GOTFOCUS, {}); }
void ControlWidget::focusOutEvent(QFocusEvent*) { fireStandard(CCSE_LOSTFOCUS, {}); }

}  // namespace cchost
