#include "ViewWidget.h"

#include "CachedPushButton.h"
#include "DisplayConversions.h"
#include "MenuFieldPopUp.h"
#include "ToolTipText.h"

#include <QBackingStore>
#include <QCursor>
#include <QHelpEvent>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <QToolTip>

#include <algorithm>
#include <cmath>


namespace BPrivate {


// The largest view whose drawing is kept as a picture, in pixels: a box
// that fills a window of ten thousand rows would keep a gigabyte.
static const qint64 kLargestPicture = 1024 * 1024;


static bool
FitsAPicture(const QSize& size)
{
	return (qint64)size.width() * size.height() <= kLargestPicture;
}


// Space between a box's edge and its label, as the platform draws it.
static const int kBoxLabelInset = 10;
static const int kBoxLabelPadding = 3;


static Qt::Alignment
QtAlignment(int32 alignment)
{
	switch (alignment) {
		case kAlignRight:
			return Qt::AlignRight | Qt::AlignVCenter;
		case kAlignCenter:
			return Qt::AlignHCenter | Qt::AlignVCenter;
		default:
			return Qt::AlignLeft | Qt::AlignVCenter;
	}
}


// Exactly the pixels drawRect() covers with a one-pixel pen, filled:
// stroking the edges of a tall box pixel by pixel costs far more.
static void
DrawOutline(QPainter& painter, const QRect& rect, const QColor& color)
{
	if (rect.width() < 1 || rect.height() < 1
		|| painter.device()->devicePixelRatio() != 1
		|| painter.transform().type() > QTransform::TxTranslate) {
		painter.setPen(color);
		painter.drawRect(rect);
		return;
	}
	int right = rect.left() + rect.width();
	int bottom = rect.top() + rect.height();
	painter.fillRect(QRect(rect.left(), rect.top(), rect.width() + 1, 1),
		color);
	painter.fillRect(QRect(rect.left(), bottom, rect.width() + 1, 1), color);
	painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height() + 1),
		color);
	painter.fillRect(QRect(right, rect.top(), 1, rect.height() + 1), color);
}


ViewWidget::ViewWidget(int32 window, int32 token, const ViewState& state,
	const EventEmitter& emitter, QWidget* parent)
	:
	QWidget(parent),
	fWindow(window),
	fToken(token),
	fState(state),
	fEmitter(emitter)
{
	setObjectName(MakeQString(state.name));
	_BuildControl();
	Apply(state, kViewFieldAll);
}


ViewWidget::~ViewWidget()
{
	// The button outlives this part of the object (Qt deletes children
	// later): it must not call back into it.
	if (fButton != nullptr)
		fButton->SetLookChangedHook(nullptr);
}


void
ViewWidget::Apply(const ViewState& state, uint32 changed)
{
	if (changed & kViewFieldToolTip)
		_ApplyToolTip(state.toolTip);
	// A tooltip shows nothing until the pointer rests on the view: there
	// is nothing to repaint.
	if (changed == kViewFieldToolTip)
		return;

	// The place the view leaves (hidden, moved) is the parent's to repaint.
	if (fDrawnByParent && parentWidget() != nullptr)
		parentWidget()->update(geometry());
	fState = state;
	fGeneration++;
	if (changed & kViewFieldName)
		setObjectName(MakeQString(state.name));
	if (changed & kViewFieldFrame)
		SetFrame(state.frame);
	if (changed & kViewFieldFont)
		setFont(MakeQFont(state.font));
	if (changed & kViewFieldEnabled)
		setEnabled(state.enabled);
	if (changed & kViewFieldHidden)
		setVisible(!state.hidden);
	_ApplyToControl();
	_LayoutControl();
	Invalidate();
}


void
ViewWidget::SetFrame(const FrameSpec& frame)
{
	fState.frame = frame;
	QRect geometry = MakeQRect(frame);
	bool moved = geometry != this->geometry();
	if (moved && fDrawnByParent && parentWidget() != nullptr)
		parentWidget()->update(this->geometry());
	setGeometry(geometry);
	if (moved && fDrawnByParent)
		Invalidate();
}


void
ViewWidget::Invalidate()
{
	if (fDrawnByParent && parentWidget() != nullptr)
		parentWidget()->update(geometry());
	else
		update();
}


bool
ViewWidget::CanBeDrawnByParent() const
{
	bool opaque = MakeQColor(fState.view).alpha() == 255;
	if (fState.kind == ViewKind::kButton)
		opaque = opaque && fButton != nullptr && fButton->HasOpaqueBackground();
	else if (fState.kind != ViewKind::kStringView)
		return false;
	if (!opaque || !FitsAPicture(size()))
		return false;
	for (QObject* child : children()) {
		if (dynamic_cast<ViewWidget*>(child) != nullptr)
			return false;
	}
	return true;
}


bool
ViewWidget::HasControls() const
{
	return fButton != nullptr || fCheckBox != nullptr || fLabel != nullptr
		|| fField != nullptr || fPopUp != nullptr;
}


void
ViewWidget::SetDrawnByParent(bool drawn)
{
	if (drawn == fDrawnByParent)
		return;
	fDrawnByParent = drawn;
	// Disabled updates keep Qt from painting the widget (and its button)
	// at all; everything else about it stays as it was.
	setUpdatesEnabled(!drawn);
	if (parentWidget() != nullptr)
		parentWidget()->update(geometry());
}


void
ViewWidget::DrawChildViews(QWidget* parent, QPainter& painter,
	const QRect& area)
{
	for (QObject* child : parent->children()) {
		ViewWidget* view = dynamic_cast<ViewWidget*>(child);
		if (view == nullptr || !view->fDrawnByParent || view->isHidden()
			|| !view->geometry().intersects(area))
			continue;
		view->_DrawForParent(painter);
	}
}


void
ViewWidget::_DrawForParent(QPainter& painter)
{
	QPoint origin = geometry().topLeft();
	if (fButton != nullptr) {
		fButton->DrawPicture(painter, origin + fButton->pos());
		return;
	}
	_UpdatePicture();
	painter.drawPixmap(origin, fPicture);
}


void
ViewWidget::FocusField()
{
	if (fField != nullptr)
		fField->setFocus(Qt::OtherFocusReason);
	else if (fPopUp != nullptr)
		fPopUp->setFocus(Qt::OtherFocusReason);
	else if (fButton != nullptr)
		fButton->setFocus(Qt::OtherFocusReason);
	else if (fCheckBox != nullptr)
		fCheckBox->setFocus(Qt::OtherFocusReason);
	else
		setFocus(Qt::OtherFocusReason);
}


void
ViewWidget::paintEvent(QPaintEvent* event)
{
	QPainter painter(this);
	QRect area = VisiblePart(this, painter, event->rect());
	if (area.isEmpty())
		return;
	if (area != event->rect())
		painter.setClipRect(area, Qt::IntersectClip);
	bool drawsText = fState.kind == ViewKind::kBox
		|| fState.kind == ViewKind::kStringView;
	bool opaque = MakeQColor(fState.view).alpha() == 255;
	// A window is painted whole again and again: what a box or a string
	// view draws is kept until its state or size changes. A view whose size
	// has just changed (a box that grows with its window) is drawn
	// directly, which costs less than making a picture of it first.
	if (drawsText && opaque && size() == fLastPaintSize
		&& FitsAPicture(size())) {
		_UpdatePicture();
		painter.drawPixmap(0, 0, fPicture);
	} else {
		fPicture = QPixmap();
		_DrawContents(painter);
	}
	fLastPaintSize = size();
	DrawChildViews(this, painter, area);
}


QRect
ViewWidget::VisiblePart(const QWidget* widget, QPainter& painter,
	const QRect& area)
{
	const QWidget* window = widget->window();
	QBackingStore* store = window->backingStore();
	QPaintEngine* engine = painter.paintEngine();
	if (store == nullptr || engine == nullptr
		|| engine->paintDevice() != store->paintDevice())
		return area;
	QScreen* screen = window->screen();
	if (screen == nullptr)
		return area;
	QRect desktop = screen->virtualGeometry();
	return area & QRect(widget->mapFromGlobal(desktop.topLeft()),
		desktop.size());
}


void
ViewWidget::_UpdatePicture()
{
	qreal ratio = devicePixelRatioF();
	if (!fPicture.isNull() && fPictureGeneration == fGeneration
		&& fPicture.size() == size() * ratio
		&& fPicture.devicePixelRatio() == ratio)
		return;
	fPicture = QPixmap(size() * ratio);
	fPicture.setDevicePixelRatio(ratio);
	fPicture.fill(MakeQColor(fState.view));
	QPainter picture(&fPicture);
	picture.setFont(font());
	_DrawContents(picture);
	fPictureGeneration = fGeneration;
}


void
ViewWidget::_DrawContents(QPainter& painter)
{
	painter.fillRect(rect(), MakeQColor(fState.view));
	switch (fState.kind) {
		case ViewKind::kBox:
			_DrawBox(painter);
			break;
		case ViewKind::kStringView:
			_DrawStringView(painter);
			break;
		default:
			break;
	}
}


void
ViewWidget::resizeEvent(QResizeEvent* event)
{
	QWidget::resizeEvent(event);
	_LayoutControl();
}


bool
ViewWidget::event(QEvent* event)
{
	// Laid out only when it is asked for: a window may hold a thousand
	// buttons, each with a long address.
	if (event->type() == QEvent::ToolTip && !fState.toolTip.empty()) {
		QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
			ToolTipText::Make(fState.toolTip, QToolTip::font()), this);
		return true;
	}
	return QWidget::event(event);
}


void
ViewWidget::_ApplyToolTip(const std::string& toolTip)
{
	fState.toolTip = toolTip;
	// One that is up follows the text (the editor's follows the typing).
	if (QToolTip::isVisible() && underMouse()) {
		if (toolTip.empty())
			QToolTip::hideText();
		else {
			QToolTip::showText(QCursor::pos(),
				ToolTipText::Make(toolTip, QToolTip::font()), this);
		}
	}
}


bool
ViewWidget::eventFilter(QObject* object, QEvent* event)
{
	if (object == fField && event->type() == QEvent::FocusOut)
		fEmitter(FocusLostEvent{fWindow, fToken});
	return QWidget::eventFilter(object, event);
}


void
ViewWidget::_BuildControl()
{
	switch (fState.kind) {
		case ViewKind::kButton:
			fButton = new CachedPushButton(this);
			fButton->SetLookChangedHook([this]() { Invalidate(); });
			connect(fButton, &QPushButton::clicked, this, [this]() {
				fEmitter(ViewClickedEvent{fWindow, fToken});
			});
			break;
		case ViewKind::kCheckBox:
			fCheckBox = new QCheckBox(this);
			connect(fCheckBox, &QCheckBox::clicked, this, [this](bool on) {
				fEmitter(CheckBoxToggledEvent{fWindow, fToken, on ? 1 : 0});
			});
			break;
		case ViewKind::kTextControl:
			_BuildTextControl();
			break;
		case ViewKind::kMenuField:
			_BuildMenuField();
			break;
		default:
			break;
	}
}


void
ViewWidget::_BuildTextControl()
{
	fLabel = new QLabel(this);
	fField = new QLineEdit(this);
	fField->installEventFilter(this);
	connect(fField, &QLineEdit::textEdited, this, [this](const QString& text) {
		fEmitter(TextEditedEvent{fWindow, fToken, MakeModelString(text)});
	});
	connect(fField, &QLineEdit::returnPressed, this, [this]() {
		fEmitter(TextCommittedEvent{fWindow, fToken,
			MakeModelString(fField->text())});
	});
}


void
ViewWidget::_BuildMenuField()
{
	fLabel = new QLabel(this);
	fPopUp = new MenuFieldPopUp(this);
	connect(fPopUp, &QComboBox::activated, this, [this](int index) {
		if (!fPopUp->TakeChoice())
			return;
		// Until the kit answers, the face keeps showing what the model says.
		fEmitter(MenuItemChosenEvent{fWindow, fToken, index});
	});
}


float
ViewWidget::_Divider() const
{
	float width = (float)this->width();
	if (!std::isfinite(fState.divider))
		return 0.0f;
	return std::clamp(fState.divider, 0.0f, width);
}


void
ViewWidget::_LayoutControl()
{
	QRect bounds = rect();
	if (fButton != nullptr)
		fButton->setGeometry(bounds);
	if (fCheckBox != nullptr)
		fCheckBox->setGeometry(bounds);

	if (fLabel != nullptr) {
		int divider = (int)std::lround(_Divider());
		fLabel->setGeometry(0, 0, divider, bounds.height());
		fLabel->setVisible(divider > 0);
		QWidget* field = fField != nullptr ? (QWidget*)fField : (QWidget*)fPopUp;
		if (field != nullptr) {
			field->setGeometry(divider, 0, bounds.width() - divider,
				bounds.height());
		}
	}
}


QPalette
ViewWidget::_ControlPalette() const
{
	QPalette palette = this->palette();
	QColor text = MakeQColor(fState.high);
	palette.setColor(QPalette::WindowText, text);
	palette.setColor(QPalette::Window, MakeQColor(fState.view));
	return palette;
}


void
ViewWidget::_ApplyToControl()
{
	QString label = MakeShownLineQString(fState.label);
	// Screen readers name a string view by its text, a box by its label,
	// and a field by the label beside it.
	if (fState.kind == ViewKind::kStringView)
		setAccessibleName(MakeShownLineQString(fState.text));
	else if (fState.kind == ViewKind::kBox)
		setAccessibleName(label);
	if (fButton != nullptr) {
		fButton->setText(label);
		fButton->setFont(font());
		fButton->SetBackground(MakeQColor(fState.view));
	}
	if (fCheckBox != nullptr) {
		fCheckBox->setText(label);
		fCheckBox->setFont(font());
		fCheckBox->setPalette(_ControlPalette());
		fCheckBox->setChecked(fState.value != 0);
	}
	if (fLabel != nullptr) {
		fLabel->setText(label);
		fLabel->setFont(font());
		fLabel->setPalette(_ControlPalette());
		fLabel->setAlignment(fPopUp != nullptr
			? QtAlignment(fState.alignment) : QtAlignment(kAlignLeft));
	}
	if (fField != nullptr) {
		fField->setAccessibleName(label);
		fField->setFont(font());
		QString text = MakeShownQString(fState.text);
		// Leave the text (and the cursor) alone while it is what the model
		// holds: the model echoes what the user types.
		if (fField->text() != text)
			fField->setText(text);
	}
	if (fPopUp != nullptr) {
		fPopUp->setAccessibleName(label);
		fPopUp->setFont(font());
		fPopUp->SetItems(fState.items);
		fPopUp->SetShownLabel(MakeShownLineQString(fState.shownLabel));
	}
}


void
ViewWidget::_DrawBox(QPainter& painter)
{
	QColor background = MakeQColor(fState.view);
	QColor shadow = background.darker(150);
	QColor light = background.lighter(160);
	if (light == background)
		light = Qt::white;

	QFontMetricsF metrics(font());
	QString label = MakeShownLineQString(fState.label);
	int top = 0;
	if (!label.isEmpty())
		top = (int)std::floor(metrics.ascent() / 2);

	QRect frame = rect().adjusted(0, top, -1, -1);
	switch (fState.border) {
		case kBorderFancy:
			// An etched line: shadow outside, light just inside.
			DrawOutline(painter, frame.adjusted(0, 0, -1, -1), shadow);
			DrawOutline(painter, frame.adjusted(1, 1, 0, 0), light);
			break;
		case kBorderPlain:
			DrawOutline(painter, frame, shadow);
			break;
		default:
			break;
	}

	if (label.isEmpty())
		return;
	QRectF labelRect(kBoxLabelInset, 0,
		metrics.horizontalAdvance(label) + 2 * kBoxLabelPadding,
		metrics.height());
	painter.fillRect(labelRect, background);
	painter.setPen(MakeQColor(fState.high));
	painter.drawText(QPointF(kBoxLabelInset + kBoxLabelPadding,
		metrics.ascent()), label);
}


void
ViewWidget::_DrawStringView(QPainter& painter)
{
	QFontMetricsF metrics(font());
	QString text = MakeShownLineQString(fState.text);
	float width = metrics.horizontalAdvance(text);
	float x = 0;
	if (fState.alignment == kAlignRight)
		x = this->width() - width;
	else if (fState.alignment == kAlignCenter)
		x = (this->width() - width) / 2;
	// Vertically centred on the text's height, baseline below the ascent.
	float y = std::ceil(metrics.ascent())
		+ (height() - (metrics.ascent() + metrics.descent())) / 2;
	painter.setFont(font());
	painter.setPen(MakeQColor(fState.high));
	painter.drawText(QPointF(x, y), text);
}


}	// namespace BPrivate
