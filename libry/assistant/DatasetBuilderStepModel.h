#pragma once

namespace ry
{
class DatasetBuilder;

/** One step of the dataset wizard. next() moves the builder on from its current step
    when that step's model allows it. Message thread only. */
class DatasetBuilderStepModel
{
public:
    explicit DatasetBuilderStepModel (DatasetBuilder& owner) : builder (owner) {}
    virtual ~DatasetBuilderStepModel() = default;

    /** Back to the initial state; tells the listeners. */
    virtual void reset() = 0;

    /** Whether the user may go on from this step. */
    virtual bool isNextAllowed() const = 0;

    /** Acts on the builder's current step, whichever model it is called through. */
    void next();

    DatasetBuilder& builder;
};
} // namespace ry
