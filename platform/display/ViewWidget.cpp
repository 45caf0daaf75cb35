#include "ViewWidget.h"

#include "CachedPushButton.h"
#include "DisplayConversions.h"
#include "MenuFieldPopUp.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>
#include <cmath>


namespace BPrivate {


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


ViewWidget::ViewWidget(int32 window, int32 token, const ViewState& state,
	const EventEmitter& emitter, QWidget* parent)
	:
	QWidget(parent),
	fWindow(window),
	fToken(token),
	fState(state),
	fEmitter(emitter)
{
	setAttribute(Qt::WA_OpaquePaintEvent);
	setObjectName(MakeQString(state.name));
	_BuildControl();
	Apply(state, kViewFieldAll);
}


void
ViewWidget::Apply(const ViewState& state, uint32 changed)
{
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
	update();
}


void
ViewWidget::SetFrame(const FrameSpec& frame)
{
	fState.frame = frame;
	setGeometry(MakeQRect(frame));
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
ViewWidget::paintEvent(QPaintEvent*)
{
	QPainter painter(this);
	QColor background = MakeQColor(fState.view);
	bool drawsText = fState.kind == ViewKind::kBox
		|| fState.kind == ViewKind::kStringView;
	if (!drawsText || background.alpha() != 255) {
		_DrawContents(painter);
		return;
	}
	// A growing window is painted whole again and again: what a box or a
	// string view draws is kept until its state or size changes.
	qreal ratio = devicePixelRatioF();
	if (fPicture.isNull() || fPictureGeneration != fGeneration
		|| fPicture.size() != size() * ratio
		|| fPicture.devicePixelRatio() != ratio) {
		fPicture = QPixmap(size() * ratio);
		fPicture.setDevicePixelRatio(ratio);
		fPicture.fill(background);
		QPainter picture(&fPicture);
		picture.setFont(font());
		_DrawContents(picture);
		fPictureGeneration = fGeneration;
	}
	painter.drawPixmap(0, 0, fPicture);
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
		fEmitter(TextEditedEvent{fWindow, fToken, text.toStdString()});
	});
	connect(fField, &QLineEdit::returnPressed, this, [this]() {
		fEmitter(TextCommittedEvent{fWindow, fToken,
			fField->text().toStdString()});
	});
}


void
ViewWidget::_BuildMenuField()
{
	fLabel = new QLabel(this);
	fPopUp = new MenuFieldPopUp(this);
	connect(fPopUp, &QComboBox::activated, this, [this](int index) {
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
	QString label = MakeQString(fState.label);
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
		fField->setFont(font());
		QString text = MakeQString(fState.text);
		// Leave the text (and the cursor) alone while it is what the model
		// holds: the model echoes what the user types.
		if (fField->text() != text)
			fField->setText(text);
	}
	if (fPopUp != nullptr) {
		fPopUp->setFont(font());
		fPopUp->SetItems(fState.items);
		fPopUp->SetShownLabel(MakeQString(fState.shownLabel));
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
	QString label = MakeQString(fState.label);
	int top = 0;
	if (!label.isEmpty())
		top = (int)std::floor(metrics.ascent() / 2);

	QRect frame = rect().adjusted(0, top, -1, -1);
	switch (fState.border) {
		case kBorderFancy:
			// An etched line: shadow outside, light just inside.
			painter.setPen(shadow);
			painter.drawRect(frame.adjusted(0, 0, -1, -1));
			painter.setPen(light);
			painter.drawRect(frame.adjusted(1, 1, 0, 0));
			break;
		case kBorderPlain:
			painter.setPen(shadow);
			painter.drawRect(frame);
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
	QString text = MakeQString(fState.text);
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
