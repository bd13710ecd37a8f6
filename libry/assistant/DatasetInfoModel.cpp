#include "DatasetInfoModel.h"

namespace ry
{
void DatasetInfoModel::reset()
{
    name = {};
    description = {};
    sendChanged();
}
} // namespace ry
