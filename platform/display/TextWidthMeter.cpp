#include "TextWidthMeter.h"

#include <QString>


namespace BPrivate {


TextWidthMeter::TextWidthMeter(const QFont& font)
	:
	fMetrics(font)
{
}


float
TextWidthMeter::Width(const char* text)
{
	return (float)fMetrics.horizontalAdvance(QString::fromUtf8(text));
}


}	// namespace BPrivate
