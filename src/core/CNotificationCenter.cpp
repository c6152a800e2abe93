#include "CNotificationCenter.h"

CNotificationCenter *CNotificationCenter::defaultCenter()
{
    static CNotificationCenter center;
    return &center;
}
