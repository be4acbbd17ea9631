/*
 * Holds the host's system variables in a table and serves modules, the host itself and the command
 * line. Set, SetShort and RunTypedSet differ in what they check, but each changes a value only
 * through Assign, which tells the editor reactors before and after. String variables have no
 * stored value; theirs is computed at each read.
 */
#include "system_variables.h"

#include <utility>

#include "base/format.h"
#include "base/text.h"
#include "fs/files.h"

namespace vrelion {

namespace {

// GetTempPathW answers 0 on failure and the needed size when the buffer is too small. Both give an
// empty string here.
std::u16string TempPrefix() {
    WCHAR buffer[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    return length > 0 && length <= MAX_PATH ? std::u16string(buffer, length) : std::u16string();
}

// The whole text as a decimal integer: an optional sign and digits, nothing else.
bool ParseWholeInteger(std::u16string_view text, long long* value) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == u'-';
    if (!text.empty() && (text[0] == u'-' || text[0] == u'+'))
        ++i;
    // Refuses text without digits, such as "" or "-". Nine digits at most keep the number within
    // 32 bits; leading zeros count too, so "0000000001" is refused.
    if (i == text.size() || text.size() - i > 9)
        return false;
    long long number = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
        // For "-12" the number goes from 1 to 12 and is negated after the loop.
        number = number * 10 + (text[i] - u'0');
    }
    *value = negative ? -number : number;
    return true;
}

}  // namespace

SystemVariables::SystemVariables(Editor& editor) : m_editor(editor) {
    // The values after the name are type, settable, minimum, maximum, starting value and text
    // function.
    m_variables.push_back({u"VCTSTATE", RTSHORT, false, 0, 1, 0, {}});
    m_variables.push_back({u"CleanScreenState", RTSHORT, false, 0, 1, 0, {}});
    m_variables.push_back({u"CEDISPLAY", RTSHORT, true, 0, 1, 1, {}});
    // Stores the function and not its result, so each read asks for the temporary folder anew.
    m_variables.push_back({u"TEMPPREFIX", RTSTR, false, 0, 0, 0, TempPrefix});
}

const SystemVariables::Variable* SystemVariables::Find(std::u16string_view name) const {
    for (const Variable& variable : m_variables) {
        if (base::EqualsNoCase(variable.name, name))
            return &variable;
    }
    return nullptr;
}

SystemVariables::Variable* SystemVariables::Find(std::u16string_view name) {
    // Reuses the const lookup. The const may be cast away because this overload runs on an object
    // that is not const.
    return const_cast<Variable*>(std::as_const(*this).Find(name));
}

// A string value is handed out as a new copy, which the caller frees by releasing the buffer with
// vrutRelRb.
int SystemVariables::Get(std::u16string_view name, resbuf* result) const {
    const Variable* variable = Find(name);
    if (!variable || !result)
        return RTERROR;
    result->restype = variable->type;
    if (variable->type == RTSTR)
        result->resval.rstring = vrutNewString(variable->text().c_str());
    else
        result->resval.rint = variable->value;
    return RTNORM;
}

// Unknown names and string variables answer 0 too, which looks the same as a stored 0.
short SystemVariables::GetShort(std::u16string_view name) const {
    const Variable* variable = Find(name);
    return variable && variable->type == RTSHORT ? variable->value : 0;
}

void SystemVariables::Assign(Variable& variable, short value) {
    // The name is copied: a reactor may not rely on the table staying as it is.
    const std::u16string name = variable.name;
    m_editor.Reactors().Notify([&](VrEditorReactor* r) { r->sysVarWillChange(name.c_str()); });
    // Set between the two notifications: a reactor that reads the variable finds the old value in
    // sysVarWillChange and the new one in sysVarChanged.
    variable.value = value;
    m_editor.Reactors().Notify([&](VrEditorReactor* r) { r->sysVarChanged(name.c_str(), true); });
}

int SystemVariables::Set(std::u16string_view name, const resbuf* value) {
    Variable* variable = Find(name);
    if (!variable || !value || !variable->settable || variable->type != RTSHORT)
        return RTERROR;
    // Wider than short, so that the range check sees the whole value. An RTLONG of 65537 is
    // refused here, while cut to a short it would pass as 1.
    long long number;
    if (value->restype == RTSHORT)
        number = value->resval.rint;
    else if (value->restype == RTLONG)
        number = value->resval.rlong;
    else
        return RTERROR;
    if (number < variable->minimum || number > variable->maximum)
        return RTERROR;
    Assign(*variable, static_cast<short>(number));
    return RTNORM;
}

// Checks neither settable nor the range, since the host changes its read-only variables this way.
// The caller must pass a value within the limits.
void SystemVariables::SetShort(std::u16string_view name, short value) {
    if (Variable* variable = Find(name); variable && variable->type == RTSHORT)
        Assign(*variable, value);
}

std::u16string SystemVariables::ValueText(const Variable& variable) const {
    if (variable.type == RTSTR)
        return u"\"" + variable.text() + u"\"";
    return base::Format(u"%d", variable.value);
}

void SystemVariables::RunTypedSet(CommandLine& line, std::u16string_view name) {
    Variable* variable = Find(name);
    if (!variable)
        return;
    const std::u16string shown = variable->name;
    if (!variable->settable) {
        line.Print(shown + u" = " + ValueText(*variable) + u" (read only)\n");
        return;
    }
    // Ends with a valid number, an empty answer or a failed read; only the first changes the
    // value. Any other answer prints the allowed range and asks again.
    for (;;) {
        const std::u16string prompt =
            u"Enter new value for " + shown + u" <" + base::Format(u"%d", variable->value) + u">: ";
        std::u16string answer;
        if (line.GetString(false, prompt, &answer, CommandLine::kMaxLineLength) != RTNORM ||
            answer.empty())
            return;
        long long number = 0;
        if (ParseWholeInteger(answer, &number) && number >= variable->minimum &&
            number <= variable->maximum) {
            Assign(*variable, static_cast<short>(number));
            return;
        }
        line.Print(base::Format(u"Requires an integer from %d to %d.\n", variable->minimum,
                                variable->maximum));
        variable = Find(shown);  // a reactor may have changed the table meanwhile
        if (!variable)
            return;
    }
}

}  // namespace vrelion
