#pragma once

/** What a main page's ParameterMessageTable tells the page about parameter changes, so
    that what a change sets off runs on the message thread. One bit each in the table's
    pending set: keep `count` last. */
enum class MainPageMessage : unsigned
{
    numFiltersChanged,
    filterBankChange,
    parameterPageChange,
    meterSelectionChange,
    showMetersChange,
    colorSchemeChanged,
    gainRangeChange,
    count
};
