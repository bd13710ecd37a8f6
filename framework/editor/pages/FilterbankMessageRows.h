#pragma once

#include <editor/mainpage/ParameterMessageTable.h>

#include <vector>

class FilterbankAudioProcessor;

/** The rows of a filter-bank product's ParameterMessageTable for its band layout:
    "numfilters" posts countMessage, every band centre and solo switch layoutMessage. */
void addFilterbankMessageRows (std::vector<ParameterMessageTable::Row>& rows, const FilterbankAudioProcessor& processor,
                               MainPageMessage countMessage, MainPageMessage layoutMessage);
