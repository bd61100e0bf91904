/*
 * Parses each of the four edit descriptors on the first call of its function and from then on
 * hands out a reference to that same static object.
 */
#include "hartext/text_format.h"

namespace text_format {

const platform::fmt::format& real4_values()
{
    static const platform::fmt::format f(real4_edit);
    return f;
}

const platform::fmt::format& real8_values()
{
    static const platform::fmt::format f(real8_edit);
    return f;
}

const platform::fmt::format& numbered_labels()
{
    static const platform::fmt::format f(numbered_labels_edit);
    return f;
}

const platform::fmt::format& numbered_labels_nodim()
{
    static const platform::fmt::format f(numbered_labels_nodim_edit);
    return f;
}

}  // namespace text_format
