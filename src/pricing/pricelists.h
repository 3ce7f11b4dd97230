#pragma once

#include <QString>

namespace pricing {

// The statements that list the two price lists in their windows.
QString purchasePriceListStatement(); // vazlabcenik
QString servicePriceListStatement();  // vazlabcens

} // namespace pricing
