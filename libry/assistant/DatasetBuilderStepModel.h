#pragma once

namespace ry
{
/** The dataset wizard as its steps see it: the moves between steps, and the mark that
    examples are being generated. DatasetBuilder implements it. Message thread only. */
class DatasetSteps
{
public:
    virtual ~DatasetSteps() = default;

    /** The step advance behind every step model's next(). */
    virtual void next() = 0;
    /** BACK: one step back, models untouched. */
    virtual void back() = 0;
    /** EXIT (and DONE): every model reset, step 0, chat page. */
    virtual void exit() = 0;
    virtual void setGeneratingExamples (bool generating) = 0;
};

/** One step of the dataset wizard. next() moves the builder on from its current step
    when that step's model allows it. Message thread only. */
class DatasetBuilderStepModel
{
public:
    explicit DatasetBuilderStepModel (DatasetSteps& owner) : builder (owner) {}
    virtual ~DatasetBuilderStepModel() = default;

    /** Back to the initial state; tells the listeners. */
    virtual void reset() = 0;

    /** Whether the user may go on from this step. */
    virtual bool isNextAllowed() const = 0;

    /** Acts on the builder's current step, whichever model it is called through. */
    void next() { builder.next(); }

    DatasetSteps& builder;
};
} // namespace ry
