#!/usr/bin/env python3
"""Writes the ending's window templates (assets/Windows/MissionResults, StoreMonitorWindow and Gallery)
in the look of the game's other windows: a dimmed screen, a dark bordered panel, bone-white text."""
import json, sys
INK=[0.92,0.9,0.85,1]; PANEL=[0.03,0.03,0.05,0.86]; BORDER=[0.92,0.9,0.85,0.9]
def rt(amin,amax,pivot,pos,size): return {"class":"RectTransform","fields":{"anchorMin":amin,"anchorMax":amax,"pivot":pivot,"anchoredPosition":pos,"sizeDelta":size}}
def full(): return rt([0,0],[1,1],[0.5,0.5],[0,0],[0,0])
def text(t,size,align="MiddleCenter",color=INK,bold=False,spacing=None):
    f={"text":t,"fontSize":size,"alignment":align,"color":color,"raycastTarget":False}
    if bold: f["font"]="Fonts/DejaVuSans-Bold"
    if spacing: f["characterSpacing"]=spacing
    return {"class":"Text","fields":f}
def img(color,border=None):
    f={"color":color}
    if border: f["borderWidth"]=2; f["borderColor"]=border
    return {"class":"Image","fields":f}
def obj(name,comps,children=None,active=True):
    o={"name":name,"components":comps}
    if not active: o["active"]=False
    if children: o["children"]=children
    return o
def button(name,label,pos,size,amin=[0.5,0],amax=[0.5,0],pivot=[0.5,0]):
    return obj(name,[rt(amin,amax,pivot,pos,size),img([0.14,0.14,0.18,0.92],[0.92,0.9,0.85,0.85]),
        {"class":"Button","fields":{"normalColor":[1,1,1,1],"highlightedColor":[1.6,1.6,1.6,1],"pressedColor":[0.7,0.7,0.7,1],"disabledColor":[0.6,0.6,0.6,0.5]}}],
        [obj("Text",[full(),text(label,40)])])
def prefab(root): return {"kind":"prefab","root":root}
def title(t,y=-50): return obj("Title",[rt([0,1],[1,1],[0.5,1],[0,y],[-120,80]),text(t,54,bold=True,spacing=6)])
def divider(y): return obj("Divider",[rt([0,1],[1,1],[0.5,1],[0,y],[-120,2]),img([0.92,0.9,0.85,0.45])])

def results():
    line=obj("ResultLine",[rt([0,1],[1,1],[0.5,1],[0,0],[0,78]),img([0.1,0.1,0.13,0.9]),
        {"class":"ResultLine","fields":{"titleText":"MissionResults/Panel/Results/ResultLine/Title","titleDesriptionText":"MissionResults/Panel/Results/ResultLine/Description","complete":"MissionResults/Panel/Results/ResultLine/Complete","notComplete":"MissionResults/Panel/Results/ResultLine/NotComplete"}}],
        [obj("Title",[rt([0,0],[0,1],[0,0.5],[30,0],[340,0]),text("",36,"MiddleLeft",bold=True)]),
         obj("Description",[rt([0,0],[1,1],[0,0.5],[380,0],[-520,0]),text("",36,"MiddleLeft")]),
         obj("Complete",[rt([1,0],[1,1],[1,0.5],[-30,0],[90,0]),text("\u2713",52,color=[0.45,0.9,0.5,1],bold=True)]),
         obj("NotComplete",[rt([1,0],[1,1],[1,0.5],[-30,0],[90,0]),text("\u2717",52,color=[0.95,0.4,0.35,1],bold=True)])],active=False)
    panel=obj("Panel",[rt([0.5,0.5],[0.5,0.5],[0.5,0.5],[0,0],[1320,960]),img(PANEL,BORDER)],[
        title("MISSION RESULTS"), divider(-150),
        obj("Results",[rt([0,1],[1,1],[0.5,1],[0,-180],[-120,470]),{"class":"VerticalLayoutGroup","fields":{"spacing":14,"controlCrossSize":True}}],[line]),
        obj("Rewards",[rt([0,0],[1,0],[0.5,0],[0,190],[-120,90])],[
            obj("XpText",[rt([0,0],[0.5,1],[0.5,0.5],[0,0],[0,0]),text("XP Gained: 0",44,bold=True)]),
            obj("CoinsText",[rt([0.5,0],[1,1],[0.5,0.5],[0,0],[0,0]),text("Coins Earned: 0",44,color=[0.98,0.82,0.4,1],bold=True)])]),
        button("CloseButton","Continue",[0,50],[440,110])])
    return prefab(obj("MissionResults",[full(),img([0,0,0,0.6]),{"class":"CanvasGroup"},
        {"class":"MissionResults","fields":{"closeButton":"MissionResults/Panel/CloseButton","resultsField":"MissionResults/Panel/Results","resultLine":"MissionResults/Panel/Results/ResultLine","xpText":"MissionResults/Panel/Rewards/XpText","coinsText":"MissionResults/Panel/Rewards/CoinsText"}}],[panel]))

def store():
    R="StoreMonitorWindow/Panel/Items/Row"
    price=lambda n,c: obj(n,[full(),img(c)],[obj("PriceText",[full(),text("0 Coins",32,bold=True)])])
    row=obj("Row",[rt([0,1],[0,1],[0,1],[0,0],[620,100]),img([0.1,0.1,0.13,0.9])],[
        obj("itemIcon",[rt([0,0.5],[0,0.5],[0,0.5],[10,0],[84,84]),img([1,1,1,1])]),
        obj("itemNameText",[rt([0,0],[0,1],[0,0.5],[108,0],[240,0]),text("",30,"MiddleLeft",bold=True)]),
        obj("itemCountText",[rt([1,0],[1,1],[1,0.5],[-232,0],[46,0]),text("0",34)]),
        obj("PurchaseButton",[rt([1,0.5],[1,0.5],[1,0.5],[-10,0],[210,90]),img([0.16,0.3,0.2,0.95],[0.92,0.9,0.85,0.85]),
            {"class":"Button","fields":{"transition":"ObjectSwap","normalObject":R+"/PurchaseButton/Normal","highlightedObject":R+"/PurchaseButton/Highlighted","pressedObject":R+"/PurchaseButton/Highlighted","disabledObject":R+"/PurchaseButton/Disabled"}}],
            [price("Normal",[0,0,0,0]),price("Highlighted",[1,1,1,0.12]),
             obj("Disabled",[full(),img([0.08,0.08,0.1,0.95])],[obj("PriceText",[full(),text("Sold out",30,color=[0.92,0.9,0.85,0.55])])])])])
    panel=obj("Panel",[rt([0.5,0.5],[0.5,0.5],[0.5,0.5],[0,0],[1400,960]),img(PANEL,BORDER)],[
        title("EQUIPMENT STORE"),
        obj("CoinsText",[rt([1,1],[1,1],[1,1],[-70,-150],[500,60]),text("Coins: 0",40,"MiddleRight",color=[0.98,0.82,0.4,1],bold=True)]),
        obj("Hint",[rt([0,1],[0,1],[0,1],[70,-150],[700,60]),text("Numbers: units left for the whole team",30,"MiddleLeft",color=[0.92,0.9,0.85,0.7])]),
        divider(-220),
        obj("Items",[rt([0,1],[1,1],[0.5,1],[0,-245],[-120,540]),{"class":"GridLayoutGroup","fields":{"childAlignment":"UpperCenter","cellSize":[620,100],"spacing":[20,10],"constraint":"FixedColumnCount","constraintCount":2}}],[row]),
        button("CloseButton","Close",[0,50],[400,110])])
    return prefab(obj("StoreMonitorWindow",[full(),img([0,0,0,0.6]),{"class":"CanvasGroup"},{"class":"PlayerProgress"},
        {"class":"StoreMonitorWindow","fields":{"closeButton":"StoreMonitorWindow/Panel/CloseButton","itemsField":"StoreMonitorWindow/Panel/Items","playerProgress":"StoreMonitorWindow#PlayerProgress","coinsText":"StoreMonitorWindow/Panel/CoinsText"}}],[panel]))

def gallery():
    frame=obj("PhotoFrame",[rt([0,1],[0,1],[0,1],[0,0],[480,330]),img([0.1,0.1,0.13,0.95],[0.92,0.9,0.85,0.6]),
        {"class":"PhotoFrame","fields":{"photo":"Gallery/Panel/Photos/PhotoFrame/Photo"}}],
        [obj("Photo",[rt([0,0],[1,1],[0.5,0.5],[0,0],[-24,-24]),{"class":"RawImage","fields":{"raycastTarget":False}}])],active=False)
    panel=obj("Panel",[rt([0.5,0.5],[0.5,0.5],[0.5,0.5],[0,0],[1300,1000]),img(PANEL,BORDER)],[
        title("PHOTOGRAPHS"),
        obj("PhotosCount",[rt([1,1],[1,1],[1,1],[-70,-60],[200,70]),text("0/4",44,"MiddleRight",bold=True)]),
        obj("Photos",[rt([0.5,1],[0.5,1],[0.5,1],[0,-160],[990,684]),{"class":"GridLayoutGroup","fields":{"cellSize":[480,330],"spacing":[30,24],"constraint":"FixedColumnCount","constraintCount":2}}],[frame]),
        button("CloseButton","Continue",[0,40],[400,100])])
    return prefab(obj("Gallery",[full(),img([0,0,0,0.6]),{"class":"CanvasGroup"},
        {"class":"Gallery","fields":{"closeButton":"Gallery/Panel/CloseButton","photoField":"Gallery/Panel/Photos","photoFrame":"Gallery/Panel/Photos/PhotoFrame","photosCountField":"Gallery/Panel/PhotosCount","maxPhotosCount":4}}],[panel]))

out=sys.argv[1] if len(sys.argv) > 1 else __import__('os').path.join(__import__('os').path.dirname(__file__), '../../assets/Windows')
for name,f in (("MissionResults",results),("StoreMonitorWindow",store),("Gallery",gallery)):
    with open(f"{out}/{name}.json","w") as fh: json.dump(f(),fh,indent=2,ensure_ascii=False); fh.write("\n")
