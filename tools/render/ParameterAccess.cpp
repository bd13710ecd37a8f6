#include "ParameterAccess.h"

#include "NumberText.h"

#include <optional>
#include <string>
#include <vector>

namespace
{
juce::String vst3IdFor (const juce::String& identifier)
{
    return juce::String ((juce::uint32) identifier.hashCode() & 0x7fffffffu);
}

/** The texts of a discrete parameter in the order of their values, read from the
    host's texts over the whole range. getAllValueStrings is no help here: JUCE's LV2
    host spaces the choices evenly over a range its plug-ins' choice points do not
    use, so it lists most choices as the last one. */
juce::StringArray choiceTexts (juce::AudioProcessorParameter& param)
{
    juce::StringArray texts;
    if (! param.isDiscrete() || param.isBoolean())
        return texts;

    constexpr int probes = 8192;
    for (int k = 0; k <= probes; ++k)
    {
        const auto text = param.getText ((float) k / (float) probes, 256);
        if (texts.isEmpty() || texts[texts.size() - 1] != text)
            texts.add (text);
    }
    return texts;
}

/** A parameter's plain value at a normalised position, when its text is a number. */
std::optional<double> plainAt (juce::AudioProcessorParameter& param, float normalised)
{
    return NumberText::parseReal (param.getText (normalised, 256).trim());
}

juce::String unitOf (juce::AudioProcessorParameter& param)
{
    return param.getLabel().trim();
}
} // namespace

ParameterAccess::ParameterAccess (juce::AudioPluginInstance& p) : plugin (p)
{
    // A VST3 host sees a hash of each identifier. A plug-in's saved state names its
    // parameters, so every word in it is a candidate whose hash may match. JUCE's VST3
    // host wraps the plug-in's own state in XML as base64 text.
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    std::vector<juce::MemoryBlock> sources { state };
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize()))
        for (auto* child : xml->getChildIterator())
        {
            juce::MemoryBlock decoded;
            if (decoded.fromBase64Encoding (child->getAllSubText()))
                sources.push_back (decoded);
        }

    for (auto& source : sources)
    {
        const auto* bytes = static_cast<const char*> (source.getData());
        std::string word;
        for (size_t i = 0; i <= source.getSize(); ++i)
        {
            const char c = i < source.getSize() ? bytes[i] : 0;
            if (juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-' || c == '.')
            {
                if (word.size() < 128)
                    word += c;
                continue;
            }
            if (! word.empty())
                identifierForVst3Id.emplace (vst3IdFor (word), word);
            word.clear();
        }
    }
}

juce::String ParameterAccess::identifierOf (juce::AudioProcessorParameter& param) const
{
    auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (&param);
    if (hosted == nullptr)
        return juce::String (param.getParameterIndex());

    const auto hostId = hosted->getParameterID();
    const auto known = identifierForVst3Id.find (hostId);
    if (known != identifierForVst3Id.end())
        return known->second;

    // An LV2 parameter's URI ends in the identifier.
    const int cut = juce::jmax (hostId.lastIndexOfChar (':'), hostId.lastIndexOfChar ('#'), hostId.lastIndexOfChar ('/'));
    return cut >= 0 ? hostId.substring (cut + 1) : hostId;
}

juce::AudioProcessorParameter* ParameterAccess::find (const juce::String& id) const
{
    for (auto* param : plugin.getParameters())
    {
        if (identifierOf (*param) == id)
            return param;
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (param))
            if (hosted->getParameterID() == id || hosted->getParameterID() == vst3IdFor (id))
                return param;
    }

    for (auto* param : plugin.getParameters())
        if (param->getName (256).equalsIgnoreCase (id))
            return param;

    return nullptr;
}

juce::String ParameterAccess::normalisedFor (juce::AudioProcessorParameter& param, const juce::String& text,
                                             float& normalised) const
{
    if (param.isBoolean())
    {
        const auto word = text.toLowerCase();
        if (word == "1" || word == "on" || word == "true" || word == "yes")
            normalised = 1.0f;
        else if (word == "0" || word == "off" || word == "false" || word == "no")
            normalised = 0.0f;
        else
            return "takes On or Off";
        return {};
    }

    const auto choices = choiceTexts (param);
    if (! choices.isEmpty())
    {
        if (choices.contains (text))
        {
            normalised = param.getValueForText (text);
            return {};
        }
        const auto index = NumberText::parseInteger (text);
        if (index && *index >= 0 && *index < choices.size())
        {
            // The middle of the choice's span of normalised values.
            for (int k = 0; k <= 8192; ++k)
                if (param.getText ((float) k / 8192.0f, 256) == choices[*index])
                {
                    normalised = (float) k / 8192.0f;
                    return {};
                }
        }
        return "takes one of: " + choices.joinIntoString (" | ") + " (or its index, 0 to " + juce::String (choices.size() - 1)
               + ")";
    }

    const auto value = NumberText::parseReal (text);
    const auto low = plainAt (param, 0.0f), high = plainAt (param, 1.0f);
    const auto range =
        low && high ? juce::String (*low) + " to " + juce::String (*high) + (unitOf (param).isEmpty() ? "" : " " + unitOf (param))
                    : juce::String();
    if (! value)
        return "takes a number" + (range.isEmpty() ? juce::String() : " from " + range);
    if (low && high && (*value < juce::jmin (*low, *high) || *value > juce::jmax (*low, *high)))
        return "takes " + range;

    normalised = param.getValueForText (text);
    if (! (normalised >= 0.0f && normalised <= 1.0f))
        return "does not take " + text;
    return {};
}

juce::String ParameterAccess::listAll() const
{
    juce::StringArray ids, names, ranges, defaults;
    for (auto* param : plugin.getParameters())
    {
        const auto unit = unitOf (*param);
        const auto withUnit = [&unit] (const juce::String& t) { return unit.isEmpty() ? t : t + " " + unit; };
        const auto choices = choiceTexts (*param);
        juce::String range;
        if (param->isBoolean())
            range = "Off | On";
        else if (! choices.isEmpty())
            range = choices.joinIntoString (" | ");
        else
            range = withUnit (param->getText (0.0f, 256).trim() + " to " + param->getText (1.0f, 256).trim());

        ids.add (identifierOf (*param));
        names.add (param->getName (256));
        ranges.add (range);
        defaults.add (param->isBoolean() || ! choices.isEmpty()
                          ? param->getText (param->getDefaultValue(), 256)
                          : withUnit (param->getText (param->getDefaultValue(), 256).trim()));
    }

    const auto widest = [] (const juce::StringArray& a, const char* heading) {
        int w = (int) strlen (heading);
        for (auto& s : a)
            w = juce::jmax (w, s.length());
        return w + 2;
    };
    const int idWidth = widest (ids, "identifier"), nameWidth = widest (names, "name"),
              defaultWidth = widest (defaults, "default");

    juce::String out;
    out << juce::String ("identifier").paddedRight (' ', idWidth) << juce::String ("name").paddedRight (' ', nameWidth)
        << juce::String ("default").paddedRight (' ', defaultWidth) << "range or choices\n";
    for (int i = 0; i < ids.size(); ++i)
        out << ids[i].paddedRight (' ', idWidth) << names[i].paddedRight (' ', nameWidth)
            << defaults[i].paddedRight (' ', defaultWidth) << ranges[i] << "\n";
    return out;
}
