#pragma once

#include <QHash>
#include <QList>

class TorvixPageComponent;

// State of one component file save: every node written in full so far, with its number in
// the order of first writing, and the count of full records.
struct ComponentFileWriting
{
    QHash<const TorvixPageComponent *, int> donelist;
    int vnr = 0;
};

// State of one component file load: the nodes read in full so far (a repeat record names
// one of them by number), the nodes whose records are still open (a repeat of one of them
// would close a cycle), the record layout version in force and the records read.
struct ComponentFileReading
{
    QList<TorvixPageComponent *> donelist;
    QList<const TorvixPageComponent *> openRecords;
    int vnr = 0;
    int version = 1;
    int records = 0;
};
