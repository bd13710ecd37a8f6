// Loads a built plug-in binary the way a host would and drives it through the
// product factory it exports.
#include <core/processor/OrvaneProductFactory.h>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <dlfcn.h>

namespace
{
using FactoryFunction = const OrvanePluginInterface* (*) (const void*);

/** A built plug-in binary and the name of its product factory. */
struct Product
{
    const char* binary;
    const char* binaryName;
    const char* factory;
};

const Product products[] = {
    { ORVANE_TEST_PRODUCT_BINARY, ORVANE_TEST_PRODUCT_BINARY_NAME, ORVANE_TEST_PRODUCT_FACTORY },
#ifdef ORVANE_ALTIVO_BINARY
    { ORVANE_ALTIVO_BINARY, ORVANE_ALTIVO_BINARY_NAME, "AltivoAUFactory" },
#endif
};

struct LoadedBinary
{
    explicit LoadedBinary (const char* path) : handle (::dlopen (path, RTLD_NOW | RTLD_LOCAL)) {}

    // The binary stays loaded: its JUCE copy keeps threads and singletons that
    // expect to live until the process ends, as they do inside a host.

    FactoryFunction factory (const char* name) const { return reinterpret_cast<FactoryFunction> (::dlsym (handle, name)); }

    void* handle;
};

class ProductFactory : public ::testing::TestWithParam<Product>
{
protected:
    const LoadedBinary& binary() const
    {
        // Loaded once per binary for the whole run.
        static std::map<std::string, LoadedBinary> loaded;
        const auto path = std::string (GetParam().binary);
        return loaded.try_emplace (path, GetParam().binary).first->second;
    }
};
} // namespace

TEST_P (ProductFactory, ABuiltBinaryExportsTheProductAndFrameworkFactories)
{
    ASSERT_NE (binary().handle, nullptr) << ::dlerror();

    auto productFactory = binary().factory (GetParam().factory);
    auto frameworkFactory = binary().factory ("JuceAUFactory");
    ASSERT_NE (productFactory, nullptr);
    ASSERT_NE (frameworkFactory, nullptr);

    const auto* plugin = productFactory (nullptr);
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin, frameworkFactory (nullptr));
    EXPECT_EQ (plugin->interfaceVersion, ORVANE_PLUGIN_INTERFACE_VERSION);
}

TEST_P (ProductFactory, AnOpenedInstanceProcessesABlockAndCloses)
{
    ASSERT_NE (binary().handle, nullptr) << ::dlerror();
    const auto* plugin = binary().factory (GetParam().factory) (nullptr);

    auto* instance = plugin->open();
    ASSERT_NE (instance, nullptr);

    EXPECT_EQ (plugin->process (instance, nullptr, 0, 16), -1); // not prepared yet
    EXPECT_EQ (plugin->prepare (instance, 0.0, 256), -1);
    ASSERT_EQ (plugin->prepare (instance, 48000.0, 256), 0);
    EXPECT_GE (plugin->getLatencySamples (instance), 0);

    // A block longer than the prepared size goes through in pieces.
    std::vector<float> left (700), right (700);

    for (size_t i = 0; i < left.size(); ++i)
        left[i] = right[i] = 0.5f * std::sin (2.0f * 3.14159265f * 1000.0f * static_cast<float> (i) / 48000.0f);

    float* channels[] = { left.data(), right.data() };
    EXPECT_EQ (plugin->process (instance, channels, 2, static_cast<int32_t> (left.size())), 0);

    for (size_t i = 0; i < left.size(); ++i)
    {
        ASSERT_TRUE (std::isfinite (left[i]) && std::isfinite (right[i])) << "sample " << i;
        ASSERT_LE (std::abs (left[i]), 4.0f);
    }

    plugin->close (instance);
    plugin->close (nullptr);
}

TEST_P (ProductFactory, DescribesEveryParameterWithItsIdentifierRangeAndChoices)
{
    ASSERT_NE (binary().handle, nullptr) << ::dlerror();
    const auto* plugin = binary().factory (GetParam().factory) (nullptr);
    auto* instance = plugin->open();
    ASSERT_NE (instance, nullptr);

    const auto count = plugin->getNumParameters (instance);
    ASSERT_GT (count, 0);
    std::map<std::string, int> seen;
    for (int32_t index = 0; index < count; ++index)
    {
        OrvaneParameterInfo info {};
        ASSERT_EQ (plugin->getParameterInfo (instance, index, &info), 0);
        SCOPED_TRACE (info.identifier);
        EXPECT_TRUE (seen.emplace (info.identifier, index).second) << "identifier used twice";
        EXPECT_STRNE (info.name, "");
        EXPECT_LE (info.minimum, info.defaultValue);
        EXPECT_LE (info.defaultValue, info.maximum);
        EXPECT_GT (info.skew, 0.0f);
        if (info.isSwitch != 0)
        {
            EXPECT_EQ (info.numChoices, 2);
        }
        // A discrete parameter has one whole-number value per choice, each with its own text.
        if (info.numChoices > 0)
        {
            EXPECT_FLOAT_EQ (info.maximum - info.minimum, (float) (info.numChoices - 1));
            std::map<std::string, int> texts;
            for (int32_t choice = 0; choice < info.numChoices; ++choice)
            {
                const char* text = plugin->getChoiceText (instance, index, choice);
                ASSERT_NE (text, nullptr);
                EXPECT_TRUE (texts.emplace (text, choice).second) << "choice text repeated: " << text;
            }
            EXPECT_EQ (plugin->getChoiceText (instance, index, info.numChoices), nullptr);
        }
    }
    OrvaneParameterInfo info {};
    EXPECT_EQ (plugin->getParameterInfo (instance, count, &info), -1);
    EXPECT_EQ (plugin->getParameterInfo (nullptr, 0, &info), -1);
    plugin->close (instance);
}

TEST_P (ProductFactory, ThePluginKeepsItsAllocationOperatorsToItself)
{
    ASSERT_NE (binary().handle, nullptr) << ::dlerror();

    // Looked up through the plug-in, operator new must resolve to the standard
    // library's: the plug-in's own guarded operators are not exported.
    Dl_info info {};
    auto* found = ::dlsym (binary().handle, "_Znwm");
    ASSERT_NE (found, nullptr);
    ASSERT_NE (::dladdr (found, &info), 0);
    EXPECT_EQ (std::string (info.dli_fname).find (GetParam().binaryName), std::string::npos) << info.dli_fname;

    EXPECT_EQ (::dlsym (binary().handle, "_ZN20AllocatorInterceptor7setModeEi"), nullptr);
}

INSTANTIATE_TEST_SUITE_P (Products, ProductFactory, ::testing::ValuesIn (products),
                          [] (const auto& productInfo) { return std::string (productInfo.param.factory); });
