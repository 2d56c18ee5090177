#pragma once

#include <QString>

// The forecast the demo gateway reports for the status key "weather": present conditions a
// few minutes old, hourly entries for the next day and daily ones for the next five, around
// the time now (Unix seconds), as the weather view reads them (Base64 of the JSON document).
QString demoWeatherValue(qint64 now);
