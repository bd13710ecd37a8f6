#pragma once

/** The messages main pages post to themselves through their ParameterMessageTable, so
    that what a parameter change sets off runs on the message thread. */
namespace MainPageMessages
{
inline constexpr const char* numFiltersChanged = "numFiltersChanged";
inline constexpr const char* filterBankChange = "filterBankChange";
inline constexpr const char* parameterPageChange = "parameterPageChange";
inline constexpr const char* meterSelectionChange = "meterSelectionChange";
inline constexpr const char* showMetersChange = "showMetersChange";
inline constexpr const char* showMetersChanged = "showMetersChanged";
inline constexpr const char* colorSchemeChanged = "colorSchemeChanged";
inline constexpr const char* gainRangeChange = "gainRangeChange";
} // namespace MainPageMessages
