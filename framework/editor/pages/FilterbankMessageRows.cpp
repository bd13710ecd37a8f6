/*
 * Appends the count row first, then the centres and solos; the count row goes in even with a null
 * parameter, and the table then never matches it.
 */
#include "FilterbankMessageRows.h"

#include <core/processor/FilterbankAudioProcessor.h>

void addFilterbankMessageRows (std::vector<ParameterMessageTable::Row>& rows, const FilterbankAudioProcessor& processor,
                               MainPageMessage countMessage, MainPageMessage layoutMessage)
{
    rows.push_back ({ processor.numFiltersParameter, countMessage });
    ParameterMessageTable::addRows (rows, processor.centreParameters, layoutMessage);
    ParameterMessageTable::addRows (rows, processor.soloParameters, layoutMessage);
}
