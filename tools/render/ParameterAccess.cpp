#include "ParameterAccess.h"

#include "NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace
{
juce::String vst3IdFor (const juce::String& identifier)
{
    return juce::String ((juce::uint32) identifier.hashCode() & 0x7fffffffu);
}

/** Settings that do nothing unless another parameter has a given value. */
struct Dependency
{
    const char* identifier;
    const char* onlyWith; // the parameter that must be set so
    const char* value;    // the choice text it needs
};

// Automatic output control sets the output level itself (Tonalis; Altivo and Fervida).
constexpr Dependency dependencies[] = {
    { "outputlevel", "outcontrolselector", "Manual" },
    { "outputlevel2", "outcontrolselector", "Manual" },
};

/** Parameters that take no value of their own: they show another parameter, for the
    hosts and sessions that still address them. A view's identifier is its prefix and a
    band number; what it shows has the same number after its own prefix. */
struct View
{
    const char* prefix;
    const char* shows;
    const char* how;
};

// Tonalis keeps its older dB band gains in the host's list; they follow the band gains,
// which are a percentage of gainRangeControl. (Altivo's own "bandgain" parameters are
// its band gains: it has no "scaledbandgain", so none of them is taken for a view.)
constexpr View views[] = {
    { "bandgain", "scaledbandgain", "in dB" },
};

/** The texts of a discrete parameter in the order of their values, read from the
    host's texts over the whole range. getAllValueStrings is no help here: JUCE's LV2
    host spaces the choices evenly over a range its plug-ins' choice points do not
    use, so it lists most choices as the last one. */
juce::StringArray hostChoiceTexts (juce::AudioProcessorParameter& param)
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

/** A parameter's plain value at a normalised position, when its host text is a number. */
std::optional<double> hostPlainAt (juce::AudioProcessorParameter& param, float normalised)
{
    return NumberText::parseReal (param.getText (normalised, 256).trim());
}

juce::String withUnit (const juce::String& text, const juce::String& unit)
{
    // Printed in the SI spelling: some plug-ins label milliseconds "mS", which is
    // the symbol of millisiemens.
    const auto spelled = unit.trim() == "mS" ? juce::String ("ms") : unit.trim();
    return spelled.isEmpty() ? text : text + " " + spelled;
}

std::optional<bool> switchWord (const juce::String& text)
{
    const auto word = text.toLowerCase();
    if (word == "1" || word == "on" || word == "true" || word == "yes")
        return true;
    if (word == "0" || word == "off" || word == "false" || word == "no")
        return false;
    return std::nullopt;
}
} // namespace

ParameterAccess::ParameterAccess (juce::AudioPluginInstance& p, std::vector<ProductParameters::Entry> productTable)
    : plugin (p), hostIsLinear (p.getPluginDescription().pluginFormatName == "LV2")
{
    // A VST3 host sees a hash of each identifier. A plug-in's saved state names its
    // parameters, so every word in it is a candidate whose hash may match. JUCE's VST3
    // host wraps the plug-in's own state in XML as base64 text.
    if (productTable.empty())
    {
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

    // The processor's table by what each format shows of an identifier.
    std::map<juce::String, size_t> entryFor;
    for (size_t i = 0; i < productTable.size(); ++i)
    {
        entryFor.emplace (productTable[i].identifier, i);
        entryFor.emplace (vst3IdFor (productTable[i].identifier), i);
    }

    std::vector<std::pair<size_t, Row>> ordered;
    for (auto* param : plugin.getParameters())
    {
        Row row;
        row.param = param;
        size_t order = productTable.size() + rows.size();
        if (param == plugin.getBypassParameter())
        {
            // Both formats add a bypass of their own: the VST3 one a fixed number, the
            // LV2 one an "enabled" port JUCE's host turns round into a bypass.
            row.identifier = "bypass";
            row.name = "Bypass";
            order = productTable.size() + plugin.getParameters().size();
        }
        else if (const auto known = entryFor.find (hostIdentifierOf (*param)); known != entryFor.end())
        {
            row.entry = productTable[known->second];
            row.identifier = row.entry->identifier;
            row.name = row.entry->name;
            order = known->second;
        }
        else
        {
            row.identifier = hostIdentifierOf (*param);
            row.name = param->getName (256);
        }
        ordered.emplace_back (order, row);
    }
    std::stable_sort (ordered.begin(), ordered.end(), [] (auto& a, auto& b) { return a.first < b.first; });
    for (auto& [order, row] : ordered)
        rows.push_back (row);
}

juce::String ParameterAccess::hostIdentifierOf (juce::AudioProcessorParameter& param) const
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

const ParameterAccess::Row* ParameterAccess::find (const juce::String& id) const
{
    for (auto& row : rows)
    {
        if (row.identifier == id)
            return &row;
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (row.param))
            if (hosted->getParameterID() == id)
                return &row;
    }
    for (auto& row : rows)
        if (row.name.equalsIgnoreCase (id))
            return &row;
    return nullptr;
}

float ParameterAccess::hostNormalised (const ProductParameters::Entry& entry, float plain) const
{
    const auto span = entry.maximum - entry.minimum;
    auto n = span > 0.0f ? juce::jlimit (0.0f, 1.0f, (plain - entry.minimum) / span) : 0.0f;
    if (! hostIsLinear && entry.choices.isEmpty() && entry.skew != 1.0f && n > 0.0f)
        n = std::pow (n, entry.skew);
    return n;
}

float ParameterAccess::plainValue (const Row& row) const
{
    const auto& entry = *row.entry;
    auto n = row.param->getValue();
    if (! hostIsLinear && entry.choices.isEmpty() && entry.skew != 1.0f && n > 0.0f)
        n = std::exp (std::log (n) / entry.skew);
    return entry.minimum + (entry.maximum - entry.minimum) * n;
}

juce::String ParameterAccess::textFor (const ProductParameters::Entry& entry, float plain) const
{
    if (! entry.choices.isEmpty())
        return entry.choices[juce::jlimit (0, entry.choices.size() - 1, juce::roundToInt (plain - entry.minimum))];
    return withUnit (juce::String (plain, 2), entry.unit);
}

juce::String ParameterAccess::currentText (const Row& row) const
{
    if (row.entry)
        return textFor (*row.entry, plainValue (row));
    return withUnit (row.param->getCurrentValueAsText().trim(), row.param->getLabel().trim());
}

juce::String ParameterAccess::normalisedFor (const Row& row, const juce::String& text, float& normalised) const
{
    auto& param = *row.param;
    if (param.isBoolean() || (row.entry && row.entry->isSwitch))
    {
        const auto on = switchWord (text);
        if (! on)
            return "takes On or Off";
        normalised = *on ? 1.0f : 0.0f;
        return {};
    }

    if (row.entry)
    {
        const auto& entry = *row.entry;
        if (! entry.choices.isEmpty())
        {
            int choice = -1;
            for (int k = 0; k < entry.choices.size() && choice < 0; ++k)
                if (entry.choices[k].equalsIgnoreCase (text))
                    choice = k;
            if (const auto index = NumberText::parseInteger (text);
                choice < 0 && index && *index >= 0 && *index < entry.choices.size())
                choice = *index;
            if (choice < 0)
                return "takes one of: " + entry.choices.joinIntoString (" | ") + " (or its index, 0 to "
                       + juce::String (entry.choices.size() - 1) + ")";
            normalised = hostNormalised (entry, entry.minimum + (float) choice);
            return {};
        }

        const auto range = rangeText (row);
        const auto value = NumberText::parseReal (text);
        if (! value)
            return "takes a number from " + range;
        const auto tolerance = 1.0e-6 * (entry.maximum - entry.minimum);
        if (*value < entry.minimum - tolerance || *value > entry.maximum + tolerance)
            return "takes " + range;
        normalised = hostNormalised (entry, (float) *value);
        return {};
    }

    const auto choices = hostChoiceTexts (param);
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
    const auto low = hostPlainAt (param, 0.0f), high = hostPlainAt (param, 1.0f);
    const auto range =
        low && high ? withUnit (juce::String (*low) + " to " + juce::String (*high), param.getLabel().trim()) : juce::String();
    if (! value)
        return "takes a number" + (range.isEmpty() ? juce::String() : " from " + range);
    if (low && high && (*value < juce::jmin (*low, *high) || *value > juce::jmax (*low, *high)))
        return "takes " + range;

    normalised = param.getValueForText (text);
    if (! (normalised >= 0.0f && normalised <= 1.0f))
        return "does not take " + text;
    return {};
}

juce::String ParameterAccess::rangeText (const Row& row) const
{
    if (row.param->isBoolean() || (row.entry && row.entry->isSwitch))
        return "Off | On";
    if (row.entry)
    {
        const auto& entry = *row.entry;
        if (! entry.choices.isEmpty())
            return entry.choices.joinIntoString (" | ");
        return withUnit (juce::String (entry.minimum, 2) + " to " + juce::String (entry.maximum, 2), entry.unit);
    }
    const auto choices = hostChoiceTexts (*row.param);
    if (! choices.isEmpty())
        return choices.joinIntoString (" | ");
    return withUnit (row.param->getText (0.0f, 256).trim() + " to " + row.param->getText (1.0f, 256).trim(),
                     row.param->getLabel().trim());
}

juce::String ParameterAccess::defaultText (const Row& row) const
{
    if (row.identifier == "bypass")
        return "Off";
    if (row.entry)
        return row.entry->isSwitch ? juce::String (row.entry->defaultValue >= 0.5f ? "On" : "Off")
                                   : textFor (*row.entry, row.entry->defaultValue);
    auto& param = *row.param;
    const auto text = param.getText (param.getDefaultValue(), 256).trim();
    return param.isDiscrete() ? text : withUnit (text, param.getLabel().trim());
}

std::pair<const ParameterAccess::Row*, const char*> ParameterAccess::shownBy (const Row& row) const
{
    for (auto& view : views)
    {
        if (! row.identifier.startsWith (view.prefix))
            continue;
        const auto number = row.identifier.substring ((int) strlen (view.prefix));
        if (number.isEmpty() || ! number.containsOnly ("0123456789"))
            continue;
        const auto shown = juce::String (view.shows) + number;
        if (const auto* other = find (shown); other != nullptr && other->identifier == shown)
            return { other, view.how };
    }
    return { nullptr, nullptr };
}

juce::String ParameterAccess::whyWithoutEffect (const Row& row) const
{
    if (const auto [shown, how] = shownBy (row); shown != nullptr)
        return "it has no effect: it only shows " + shown->identifier + " " + how + " (set " + shown->identifier + " instead)";
    for (auto& d : dependencies)
        if (row.identifier == d.identifier)
            if (const auto* other = find (d.onlyWith); other != nullptr && other->identifier == d.onlyWith)
                if (const auto now = currentText (*other); now != d.value)
                    return "it has no effect while " + juce::String (d.onlyWith) + " is " + now + " (add --set " + d.onlyWith
                           + "=" + d.value + ")";
    return {};
}

juce::String ParameterAccess::listAll() const
{
    juce::StringArray ids, names, ranges, defaults;
    for (auto& row : rows)
    {
        auto range = rangeText (row);
        for (auto& d : dependencies)
            if (row.identifier == d.identifier && find (d.onlyWith) != nullptr)
                range << " (only with " << d.onlyWith << "=" << d.value << ")";
        if (const auto [shown, how] = shownBy (row); shown != nullptr)
            range << " (no effect: shows " << shown->identifier << " " << how << ")";
        if (row.identifier == "bypass")
            range << " (On: the audio passes unprocessed)";
        ids.add (row.identifier);
        names.add (row.name);
        ranges.add (range);
        defaults.add (defaultText (row));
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
