#pragma once

#include "swfactions.h"
#include "swfwriter.h"

// A movie whose first frame's script jumps to itself for ever, as a broken movie or a site lock
// does: it never yields to the page it plays in.
inline QByteArray loopingMovie()
{
    SwfWriter swf(QSize(400, 300), 12, Qt::darkGreen);
    SwfActions loop;
    const SwfActions::Label top = loop.newLabel();
    loop.mark(top).jump(top);
    swf.doAction(loop);
    swf.showFrame();
    return swf.bytes();
}
