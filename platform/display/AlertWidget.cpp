#include "AlertWidget.h"

#include "BoundedTextLines.h"
#include "DisplayConversions.h"
#include "WindowKeys.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>


namespace BPrivate {


// The stripe at the alert's left edge behind its icon.
static const int kStripeWidth = 30;
static const int kIconSize = 32;
static const QColor kAlertBackground(216, 216, 216);
static const QColor kStripeColor(184, 184, 184);


// Button widths as the kits name them (button_width in InterfaceDefs.h).
enum {
	kWidthAsUsual = 0,
	kWidthFromWidest = 1,
	kWidthFromLabel = 2
};

// The platform's usual alert button is at least this wide.
static const int kUsualButtonWidth = 75;

// An alert covers at most this share of its screen's free area, whatever
// its text: a longer text is wrapped and cut.
static const double kLargestScreenShare = 2.0 / 3.0;
static const int kMargin = 10;
static const int kSpacing = 12;


static QStyle::StandardPixmap
IconForType(int32 type)
{
	switch (type) {
		case kAlertWarning:
			return QStyle::SP_MessageBoxWarning;
		case kAlertStop:
			return QStyle::SP_MessageBoxCritical;
		case kAlertIdea:
			return QStyle::SP_MessageBoxQuestion;
		default:
			return QStyle::SP_MessageBoxInformation;
	}
}


AlertWidget::AlertWidget(const ShowAlertCommand& command,
	const EventEmitter& emitter)
	:
	QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint
		| Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
	fToken(command.window),
	fButtonCount((int32)command.buttons.size()),
	fEmitter(emitter)
{
	setWindowTitle(MakeShownLineQString(command.title));
	QFont alertFont = MakeQFont(command.font);
	setFont(alertFont);
	QPalette palette = this->palette();
	palette.setColor(QPalette::Window, kAlertBackground);
	palette.setColor(QPalette::WindowText, Qt::black);
	setPalette(palette);

	QHBoxLayout* outer = new QHBoxLayout(this);
	outer->setContentsMargins(kStripeWidth - kIconSize / 2, kMargin,
		kMargin, kMargin);
	outer->setSpacing(kSpacing);

	const bool hasIcon = command.alertType != kAlertEmpty;
	if (hasIcon) {
		QLabel* icon = new QLabel(this);
		icon->setPixmap(style()->standardIcon(IconForType(command.alertType))
			.pixmap(kIconSize, kIconSize));
		icon->setAlignment(Qt::AlignTop);
		outer->addWidget(icon, 0, Qt::AlignTop);
	}

	QVBoxLayout* column = new QVBoxLayout;
	outer->addLayout(column, 1);
	const QRect frame = MakeQRect(command.frame);
	const QSize largest = _LargestSize(frame);
	const int chrome = kStripeWidth - kIconSize / 2 + kMargin
		+ (hasIcon ? kIconSize + kSpacing : 0);
	QLabel* text = new QLabel(_ShownText(command.text, alertFont,
		std::max(frame.width(), 0) - chrome, largest.width() - chrome,
		largest.height() - 3 * kMargin - 40), this);
	text->setObjectName("text");
	text->setTextFormat(Qt::PlainText);
	text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
	column->addWidget(text, 1);

	QHBoxLayout* buttons = new QHBoxLayout;
	buttons->addStretch(1);
	column->addLayout(buttons);
	std::vector<QPushButton*> made;
	for (int32 i = 0; i < fButtonCount; i++) {
		QPushButton* button = new QPushButton(
			MakeShownLineQString(command.buttons[i]), this);
		button->setObjectName(QString("button%1").arg(i));
		button->setAutoDefault(false);
		if (i == fButtonCount - 1) {
			button->setDefault(true);
			button->setFocus(Qt::OtherFocusReason);
		}
		connect(button, &QPushButton::clicked, this, [this, i]() {
			_Press(i);
		});
		buttons->addWidget(button);
		made.push_back(button);
	}
	_SizeButtons(made, command.buttonWidth);

	QSize size = frame.size().boundedTo(largest).expandedTo(sizeHint());
	if (frame.width() > 0 && frame.height() > 0)
		setGeometry(QRect(frame.topLeft(), size));
	else
		resize(size);
}


QSize
AlertWidget::_LargestSize(const QRect& frame)
{
	QScreen* screen = QGuiApplication::screenAt(frame.topLeft());
	if (screen == nullptr)
		screen = QGuiApplication::primaryScreen();
	QSize available = screen != nullptr
		? screen->availableGeometry().size() : QSize(1024, 768);
	return QSize((int)(available.width() * kLargestScreenShare),
		(int)(available.height() * kLargestScreenShare));
}


// The text in lines as wide as the kit laid the alert out for, or wider up
// to the largest width, and no more lines than the height holds: a text
// with no break at all is cut anywhere.
QString
AlertWidget::_ShownText(const std::string& text, const QFont& font,
	int laidOutWidth, int largestWidth, int largestHeight)
{
	QFontMetrics metrics(font);
	const int width = std::max(std::min(laidOutWidth, largestWidth),
		std::min(largestWidth, metrics.averageCharWidth() * 20));
	const int maxLines = std::max(1, largestHeight / metrics.lineSpacing());
	return BoundedTextLines::Lay(MakeShownQString(text), font, width,
		maxLines).join('\n');
}


void
AlertWidget::_SizeButtons(const std::vector<QPushButton*>& buttons,
	int32 widthMode)
{
	int widest = 0;
	for (QPushButton* button : buttons)
		widest = std::max(widest, button->sizeHint().width());
	for (QPushButton* button : buttons) {
		switch (widthMode) {
			case kWidthFromWidest:
				button->setMinimumWidth(widest);
				break;
			case kWidthFromLabel:
				break;
			default:
				button->setMinimumWidth(std::max(kUsualButtonWidth,
					button->sizeHint().width()));
				break;
		}
	}
}


void
AlertWidget::keyPressEvent(QKeyEvent* event)
{
	// What the focused widget let go by.
	if (!WindowKeys::Handle(this, event))
		QWidget::keyPressEvent(event);
}


void
AlertWidget::closeEvent(QCloseEvent* event)
{
	event->ignore();
	if (fButtonCount > 0)
		_Press(fButtonCount - 1);
}


void
AlertWidget::paintEvent(QPaintEvent*)
{
	QPainter painter(this);
	painter.fillRect(rect(), kAlertBackground);
	painter.fillRect(QRect(0, 0, kStripeWidth, height()), kStripeColor);
}


void
AlertWidget::_Press(int32 button)
{
	fEmitter(AlertButtonPressedEvent{fToken, button});
}


}	// namespace BPrivate
