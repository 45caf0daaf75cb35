// The floor of the cold start: the least a Qt 6 program does to show one
// window with one button. Once the window has been painted, its button and
// the button's label included, it writes one line to standard output and
// waits until standard input closes, so that whoever started it can read its
// peak memory first.

#include <unistd.h>

#include <cstdio>

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

namespace {

// Tells standard output once the window's first paint is done.
class ShownWindow : public QWidget {
public:
	ShownWindow()
	{
		setWindowTitle("Minimal");
		resize(300, 80);
		QPushButton* button = new QPushButton("Button", this);
		button->setGeometry(10, 10, 120, 22);
	}

protected:
	bool event(QEvent* event) override
	{
		// The first update request comes before the platform has exposed
		// the window, and paints nothing. The window's paint event comes
		// first in the paint of the window and its children: a call queued
		// from there runs once the whole paint is done.
		if (event->type() == QEvent::Paint && !fTold) {
			fTold = true;
			QTimer::singleShot(0, this, []() {
				printf("shown\n");
				fflush(stdout);
			});
		}
		return QWidget::event(event);
	}

private:
	bool fTold = false;
};

} // namespace

int
main(int argc, char** argv)
{
	QApplication application(argc, argv);
	ShownWindow window;
	window.show();
	QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
	QObject::connect(&input, &QSocketNotifier::activated,
		&application, &QApplication::quit);
	return application.exec();
}
