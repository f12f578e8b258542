The kESTRiON Application System v1.oo - kESTRiON Distribution Application

ÄÄÄ General Information ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ
Real Name: Jane Q. Public
Two Digit Abbreviation: JQ
Handle: Pixel Witch
Street Address: 12 Elm Street
City/State/Zip/Country: Springfield/IL/62701/USA
Voice Phone: (217) 555-0101
Data Phone: (217) 555-0102
Birthdate/Age: 04/07/1975, 19
ÄÄÄ Distribution Information ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ
BBS Name: The Crypt
BBS Phone(s): (217) 555-0120
Meggage of BBS: 2.4 gigabytes
Modems Used: USR 28.8
Software Running: Renegade 05-11
Network Addresses: 
FidoNet 1:234/5
RiME 6789
Group Affiliations: 
iCE WHQ
ACiD dist site
References: 
Sysop Sam
Sysop Sue
Other Information: 
Open 24 hours

ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ

Upload your application to The Crimson Obelisk, kESTRiON App HQ - (818) 555-0194. 

ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ
