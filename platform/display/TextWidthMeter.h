#ifndef _TEXT_WIDTH_METER_H
#define _TEXT_WIDTH_METER_H


#include <QFont>
#include <QFontMetricsF>


namespace BPrivate {


// Measures UTF-8 text in one font, giving the width Qt lays it out at.
// Not thread safe: the display keeps one per font and measures under its
// metrics lock, from whichever thread asks.
class TextWidthMeter {
public:
	explicit					TextWidthMeter(const QFont& font);

			const QFontMetricsF& Metrics() const { return fMetrics; }
			float				Width(const char* text);

private:
			QFontMetricsF		fMetrics;
};


}	// namespace BPrivate


#endif	// _TEXT_WIDTH_METER_H
