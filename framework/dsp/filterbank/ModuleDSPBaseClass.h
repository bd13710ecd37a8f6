#pragma once

/** Polymorphic root of the DSP modules that a processor keeps in its module list, so its
    timer can hand band-layout changes to every module without knowing its type. */
class ModuleDSPBaseClass
{
public:
    virtual ~ModuleDSPBaseClass() = default;

    /** Takes over a changed band layout (count and centres) and redesigns the module's
        kernels. Message thread (processor timer), or the audio thread while rendering
        offline. */
    virtual void applyParameterChanges() = 0;

    /** The most bands any filter-bank module can carry. */
    virtual int getMaxNumFilters() const = 0;
};

/** Links a module type to its lane count; adds no operation of its own. */
template <int numLanesTemplate, typename Derived> class ModuleDSPBase : public ModuleDSPBaseClass
{
public:
    static constexpr int maxLanes = numLanesTemplate;
};
