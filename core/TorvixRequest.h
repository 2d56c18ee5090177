#pragma once

#include "core/AskerReply.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// One asker's read in a batched read: the id it asked for, and where its value goes. A batch
// holds thousands of them, so each is a small value of its own, not a request.
struct BatchedRead
{
    QString id;
    int tag = 0;
    AskerReply<const QString &, const QString &, int> reply;
};

// The members asked by target (every member for nullptr) get nothing more.
void forgetMembersOf(std::vector<BatchedRead> &members, const QObject *target);

// One request to the gateway and, once answered, its reply. The controller creates it, the
// connector carries it, and the controller's request ledger frees it.
class TorvixRequest
{
public:
    TorvixRequest() = default;
    // Clears the twin's link to this request.
    ~TorvixRequest();
    TorvixRequest(const TorvixRequest &) = delete;
    TorvixRequest &operator=(const TorvixRequest &) = delete;

    // Nothing more reaches the one who asked: the request forgets it and returns nothing.
    void forgetAsker();

    QString postcom;
    int postver = 0;
    int postsubver = -1; // from 1 on the version line reads postver "-" postsubver
    QStringList postbody;
    QDateTime onTime;
    // The target of the result; it is not owned, and clears itself when the target goes.
    QPointer<QObject> sender;
    int toDo = 0;
    bool doReturn = false;
    int nid = 0;
    QString snid;
    int tag = 0;
    // The controller's account turn the request was made in: the answer of a turn that has
    // ended (another account, or a demo, is shown since) reaches no one.
    int accountTurn = 0;
    // Answered by the demo gateway; never handed to a connection.
    bool byDemo = false;
    bool simuPlayback = false;
    int ErrorNr = 0;
    int statusCode = 0;
    int contentType = 0; // 1 when the reply came over the persistent connection
    QString requestResultString;
    QByteArray requestData;
    // A batched read's members, each given its value from the one answer.
    std::vector<BatchedRead> members;
    TorvixRequest *relatedRequest = nullptr; // the twin on the other route, not owned
    int relatedStatusCode = 0;
    // The twin's answer was taken: this one's answer is dropped and its failure is silent.
    bool answeredByTwin = false;
    // The connector will report this request's failure once more (a single request whose
    // gateway certificate was rejected): it is not freed before that report.
    bool reportFollows = false;
    // Hand the answer, or the failure, to the one who asked, for a request whose answer goes
    // to its asker alone; they guard the asker's lifetime themselves. Empty: the kind decides
    // where the answer goes.
    std::function<void(const TorvixRequest &reply)> answered;
    std::function<void(const TorvixRequest &reply)> failed;
    // A status read's value (key, value, tag) for the one who asked: a single read, a member
    // of a batched read, an energy element or the answer to an energy command.
    AskerReply<const QString &, const QString &, int> valueReply;
    // Tells its askers when the request is freed.
    SettleNotice settled;
};
