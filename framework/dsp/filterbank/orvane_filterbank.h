#pragma once

/** Filter-bank DSP: the linear-phase band splitter and its crossover design, the FFT layer
    over FFTW, the streaming resampler and its polyphase filters, per-band lane helpers, look-ahead windows and
    envelopes, slewed parameters and the soft-clip polynomial tables.

    Depends on FFTW3 (single precision), xxHash and the C++ standard library only; no JUCE GUI. */

#include "AlignedBuffer.h"
#include "BandBallistics.h"
#include "BandKernelCache.h"
#include "BandKernelSet.h"
#include "BandLookAheadEnvelope.h"
#include "BandLookAheadWindows.h"
#include "BandWeightDesign.h"
#include "BitCount.h"
#include "ClipperShapeTable.h"
#include "CpuTargetClones.h"
#include "CrossoverDesign.h"
#include "CrossoverSection.h"
#include "EngineSignalPool.h"
#include "PooledSignal.h"
#include "FadeInDelayLine.h"
#include "FastExp2.h"
#include "FftPlanShapes.h"
#include "FftPlannerLock.h"
#include "FftWisdom.h"
#include "FilterBankModuleDSP.h"
#include "FloatView.h"
#include "LaneCount.h"
#include "LaneHelpers.h"
#include "LookAheadEnvelope.h"
#include "LookAheadWindow.h"
#include "ModuleDSPBaseClass.h"
#include "PairedInverseFft.h"
#include "PolynomialClipTable.h"
#include "PolyphaseResampler.h"
#include "RealFft.h"
#include "ResamplingLowPass.h"
#include "SelectPerBand.h"
#include "SlewedValue.h"
#include "SlidingWindowMaximum.h"
#include "SoftClipShapes.h"
#include "StreamingFFTSRC.h"
