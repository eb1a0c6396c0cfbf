/*
 * Reads MSG anew at each call, so a changed field changes the next message sent.
 */
#include "hero/vSendDeathMsg.h"

#include "platform/Entity.h"

SKY_METHODS(vSendDeathMsg) { m.add("SendDeathMSG", &vSendDeathMsg::SendDeathMSG); }

void vSendDeathMsg::SendDeathMSG() { entity().sendMessageUpwards(MSG); }
