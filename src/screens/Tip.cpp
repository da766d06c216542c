#include "screens/Tip.h"

// A marker: no fields.
void Tip::DescribeFields(FieldTable<Tip>&) {}
