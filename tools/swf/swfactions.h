#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// Builds a list of AVM1 actions, the script of a frame (SwfWriter::doAction) or of a button
// (SwfWriter::defineButton). Each call appends one action; values go through the stack as in
// the player, so an action that takes operands comes after the pushes that supply them.
class SwfActions
{
public:
    // How getUrl2 sends the movie's variables along with the request.
    enum class Method { None, Get, Post };
    // A place in the list that ifTrue and jump can go to; set it with mark().
    using Label = int;

    SwfActions &push(const QString &value);
    SwfActions &push(int value);
    SwfActions &pushUndefined();
    // Pops a name, pushes that variable's value.
    SwfActions &getVariable();
    // Pops a value, then a name, and sets that variable.
    SwfActions &setVariable();
    // Pops a member name and an object; pushes the object's member, as object.name.
    SwfActions &getMember();
    // Pops a value, a member name and an object; sets the object's member, as object.name = value.
    SwfActions &setMember();
    // Pops a method name, an object, an argument count and that many arguments, the first one
    // last pushed; calls object.name(arguments) and pushes what it returns.
    SwfActions &callMethod();
    // Pops b, then a; pushes a + b, numbers added and strings joined as + does.
    SwfActions &add2();
    // Pops b, then a; pushes a followed by b.
    SwfActions &stringAdd();
    // Pops b, then a; pushes whether a < b.
    SwfActions &less2();
    // Pops b, then a; pushes whether they are equal, as == does.
    SwfActions &equals2();
    SwfActions &logicalNot();
    // Pops a value, pushes the name of its type ("undefined", "string", ...).
    SwfActions &typeOf();

    Label newLabel();
    SwfActions &mark(Label label);
    // Pops a value; goes to label if it is true.
    SwfActions &ifTrue(Label label);
    SwfActions &jump(Label label);

    // getURL(url, target) with both known now; "_blank" opens a new window.
    SwfActions &getUrl(const QString &url, const QString &target);
    // Pops a target, then a URL. With loadVariables the reply's variables go into the target,
    // a movie clip path such as "_root"; with loadTarget alone a movie is loaded into that clip;
    // with neither the target is a window, as for getUrl.
    SwfActions &getUrl2(Method method, bool loadTarget, bool loadVariables);
    // frame counts from 0. Follow it with play() or stop(), which say whether the movie goes on.
    SwfActions &gotoFrame(int frame);
    // Pops a frame number, counted from 1 as gotoAndStop() counts, and goes there and stops.
    SwfActions &gotoAndStopPopped();
    SwfActions &play();
    SwfActions &stop();

    // The actions followed by the end mark; every label used must be marked.
    QByteArray bytes() const;

private:
    void append(int code, const QByteArray &payload = {});

    QByteArray m_bytes;
    QList<int> m_labels;                     // position of each label, -1 while unmarked
    QList<std::pair<int, Label>> m_branches; // where a branch offset goes, and to which label
};
