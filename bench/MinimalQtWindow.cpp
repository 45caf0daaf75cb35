// The floor of the cold start: the least a Qt 6 program does to show one
// window with one button. Once the window has been painted it writes one
// line to standard output and waits until standard input closes, so that
// whoever started it can read its peak memory first.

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
		bool result = QWidget::event(event);
		if (event->type() == QEvent::UpdateRequest && !fTold) {
			fTold = true;
			printf("shown\n");
			fflush(stdout);
		}
		return result;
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
